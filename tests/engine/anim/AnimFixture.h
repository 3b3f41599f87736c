#pragma once
// A scene, the frame clocks and an AnimationWorld installed as services, a small figure to
// animate (Model > Body > ArmR > HandR, and Body > ArmL > HandL), and JSON helpers.

#include "engine/anim/AnimationEventReceiver.h"
#include "engine/anim/AnimationWorld.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Scene.h"
#include "engine/core/Service.h"
#include "engine/time/FrameTime.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace engine::test {

// Counts the animation events its object receives, by name.
class EventLog : public Component, public AnimationEventReceiver {
public:
    void OnAnimationEvent(const std::string& name) override { names.push_back(name); }
    int Count(const std::string& name) const {
        int n = 0;
        for (const auto& e : names) n += e == name ? 1 : 0;
        return n;
    }
    std::vector<std::string> names;
};

struct AnimFixture {
    AnimFixture() {
        model = &scene.CreateObject("Model");
        GameObject& body = scene.CreateObject("Body", &model->GetTransform());
        GameObject& armR = scene.CreateObject("ArmR", &body.GetTransform());
        scene.CreateObject("HandR", &armR.GetTransform());
        GameObject& armL = scene.CreateObject("ArmL", &body.GetTransform());
        scene.CreateObject("HandL", &armL.GetTransform());
    }

    // The descendant of the model with this name.
    Transform& Bone(std::string_view name) {
        std::vector<Transform*> stack{&model->GetTransform()};
        while (!stack.empty()) {
            Transform* t = stack.back();
            stack.pop_back();
            if (t->GetGameObject().Name() == name) return *t;
            for (Transform* c : t->Children()) stack.push_back(c);
        }
        ADD_FAILURE() << "no bone " << name;
        return model->GetTransform();
    }

    static std::shared_ptr<const AnimatorController> Controller(const char* json) {
        return AnimatorController::FromJson(nlohmann::json::parse(json), "test");
    }

    // An animator on the model playing the controller.
    Animator& Animate(std::shared_ptr<const RuntimeAnimatorController> controller) {
        Animator& animator = model->AddComponent<Animator>();
        animator.SetController(std::move(controller));
        return animator;
    }

    // A frame of the loop's animation phase at 60 frames per second.
    void Frame() {
        ++frames;
        time.BeginFrame(std::llround(static_cast<double>(frames) * 1e9 / 60));
        animations.Update();
    }

    Scene scene;
    FrameTime time;
    AnimationWorld animations;
    GameObject* model = nullptr;
    int64_t frames = 0;

private:
    ServiceScope<Scene> sceneScope_{scene};
    ServiceScope<FrameTime> timeScope_{time};
    ServiceScope<AnimationWorld> animationsScope_{animations};
};

// Euler z of a rotation that only turns about z, in degrees (-180..180).
inline float AngleZ(Quaternion q) {
    float z = q.EulerAngles().z;
    return z > 180 ? z - 360 : z;
}

} // namespace engine::test
