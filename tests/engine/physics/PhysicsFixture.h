#pragma once
// A scene and a PhysicsWorld installed as services; Step() runs the contact phase and the
// deferred destroys the way the frame loop does. ContactLog records each OnTriggerEnter its
// object receives by the other object's name.

#include "engine/core/Scene.h"
#include "engine/core/Service.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"

#include <string>
#include <vector>

namespace engine::test {

class ContactLog : public Component {
public:
    void OnTriggerEnter(Collider& other) override { entered.push_back(other.GetGameObject().Name()); }
    std::vector<std::string> entered;
};

struct PhysicsFixture {
    void Step() {
        physics.Step();
        scene.FlushDestroys();
    }

    GameObject& Make(std::string name, Vector3 position) {
        GameObject& object = scene.CreateObject(std::move(name));
        object.GetTransform().SetPosition(position);
        return object;
    }

    // The hero's sensor: a sphere of radius 0.5 with a contact log.
    GameObject& MakeHero(Vector3 position = {}) {
        GameObject& hero = Make("Hero", position);
        hero.AddComponent<SphereCollider>(0.5f).SetSensor(true);
        hero.AddComponent<ContactLog>();
        return hero;
    }

    // An arrow: a plain 1 × 1 × 0.2 box tagged "Arrow", with a contact log.
    GameObject& MakeArrow(std::string name, Vector3 position) {
        GameObject& arrow = Make(std::move(name), position);
        arrow.SetTag("Arrow");
        arrow.AddComponent<BoxCollider>(Vector3{1, 1, 0.2f});
        arrow.AddComponent<ContactLog>();
        return arrow;
    }

    static std::vector<std::string>& Log(GameObject& object) { return object.GetComponent<ContactLog>()->entered; }

    Scene scene;
    PhysicsWorld physics;

private:
    ServiceScope<Scene> sceneScope_{scene};
    ServiceScope<PhysicsWorld> physicsScope_{physics};
};

} // namespace engine::test
