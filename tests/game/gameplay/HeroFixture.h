/*
 * Builds a hero in a headless scene and gives tests the handles to drive it. The constructor lays
 * out camera, hero and arrow prefab; a test then launches arrows or plays a pointer drag and reads
 * the outcome from the hero's position or the splash effects. Launch runs no frames, so the test
 * has to step the host before the arrow gets anywhere, whereas Drag does its own stepping from
 * first touch to lift.
 */
#pragma once
// A hero on the small arrow stage of StageFixture: the main camera, the hero with its sensor
// (1 unit wide, as the level's), weapon poses, three splash effects, a pooled hit effect and a
// death effect, dressed with the current character and weapon from the built-in content.
// Arrows for contacts carry the level's trigger volume and fly from z = 5 to the hero's line.

#include "StageFixture.h"

#include "game/gameplay/ArrowModel.h"
#include "game/gameplay/Character.h"
#include "game/gameplay/CheckCollider.h"
#include "game/gameplay/ParticleColor.h"

#include "engine/particles/ParticleSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/pool/Pool.h"
#include "engine/render/Camera.h"

#include <array>

namespace game::test {

struct HeroFixture {
    static constexpr float kSpeed = 0.15f;
    static constexpr float kClamp = 3;
    static constexpr float kArrowStartZ = 5;

    StageFixture stage;
    // Needs stage declared above it, so that the host exists by the time this reference is bound.
    engine::HeadlessHost& host = stage.host;
    engine::Camera* camera = nullptr;
    Character* hero = nullptr;
    engine::PrefabRef contactArrow;

    explicit HeroFixture(float screenWidth = 1080)
        : stage(engine::HeadlessHost::Options{.screenSize = {screenWidth, 1920}}) {
        engine::Scene& scene = stage.host.GetScene();
        // Stays open to the end of the constructor, so it also spans the fields BuildHero sets
        // after adding the Character.
        engine::Scene::AwakeBatch batch(scene);
        engine::GameObject& cameraObject = scene.CreateObject("Main Camera");
        cameraObject.SetTag(engine::Camera::kMainCameraTag);
        cameraObject.GetTransform().SetPosition({0, 6, -9});
        camera = &cameraObject.AddComponent<engine::Camera>();
        hero = &BuildHero(scene);
        contactArrow = engine::MakePrefab("Contact arrow", [](engine::GameObject& root) {
            root.SetTag(CheckCollider::ArrowTag);
            root.AddComponent<engine::BoxCollider>(engine::Vector3{1, 1, 0.5f});
            // The right side of an assignment is evaluated first, so the SpriteRenderer is added
            // before the ArrowModel that points to it.
            root.AddComponent<ArrowModel>().look = &root.AddComponent<engine::SpriteRenderer>();
        });
    }

    // A player or opponent arrow in the lane at x, reaching the hero's line after `seconds`.
    ArrowModel& Launch(float x, bool mustHit, float seconds = 0.5f, ArrowDirection direction = ArrowDirection::Up) {
        // Height 1 is the middle of the hero's sensor, which is 2 tall and centred 1 above the
        // hero's origin, so whether the two meet depends on x.
        engine::GameObject& object =
            engine::GetPool().Spawn(*contactArrow, {x, 1, kArrowStartZ}, engine::Quaternion::Identity());
        ArrowModel& arrow = *object.GetComponent<ArrowModel>();
        arrow.Init(engine::Color::White(), {}, direction, mustHit, seconds, 0);
        return arrow;
    }

    float HeroX() const { return hero->GetTransform().Position().x; }
    engine::Input& Input() { return stage.host.GetInput(); }

    // A drag from `from` to `to` (screen pixels) over `frames` frames, the finger then held
    // still for `holdFrames` and lifted.
    void Drag(engine::Vector2 from, engine::Vector2 to, int frames, int holdFrames = 60) {
        Input().QueuePointerDown(from);
        host.Step();
        for (int i = 1; i <= frames; ++i) {
            // As i starts at 1, the last move lands on `to`: x from 540 to 740 in 4 frames gives
            // 590, 640, 690 and 740. With `frames` at 0 no move is queued, and `to` is first
            // reported as the finger lifts.
            Input().QueuePointerMove(
                engine::Vector2::Lerp(from, to, static_cast<float>(i) / static_cast<float>(frames)));
            host.Step();
        }
        host.Step(holdFrames);
        Input().QueuePointerUp(to);
        host.Step();
    }

    // Gives the index of the one splash playing, -1 for none and -2 for several. With 0 and 2
    // playing, the result goes from -1 to 0 and then to -2, where it stays.
    int PlayingSplash() const {
        int playing = -1;
        for (size_t i = 0; i < splash.size(); ++i)
            if (splash[i]->IsPlaying()) playing = playing == -1 ? static_cast<int>(i) : -2;
        return playing;
    }
    void StopSplashes() {
        for (engine::ParticleSystem* s : splash) s->Stop(true, engine::ParticleStopBehavior::StopEmittingAndClear);
    }

    std::array<engine::ParticleSystem*, 3> splash{};

private:
    static engine::ParticleSettings Burst(int count) {
        engine::ParticleSettings s;
        s.duration = 0.1f;
        s.looping = false;
        // Silent until played; otherwise PlayingSplash would report effects that no move has
        // started.
        s.playOnAwake = false;
        s.rateOverTime = 0;
        s.bursts = {{0, count}};
        s.maxParticles = count;
        s.startLifetime = 0.3f;
        return s;
    }

    Character& BuildHero(engine::Scene& scene) {
        engine::GameObject& object = scene.CreateObject("Hero");
        engine::Transform& t = object.GetTransform();
        engine::GameObject& sensor = scene.CreateObject("Sensor", &t);
        sensor.GetTransform().SetLocalPosition({0, 1, 0});
        sensor.AddComponent<engine::BoxCollider>(engine::Vector3{1, 2, 1}).SetSensor(true);
        CheckCollider& check = sensor.AddComponent<CheckCollider>();
        engine::GameObject& right = scene.CreateObject("Right pose", &t);
        right.GetTransform().SetLocalEulerAngles({0, 0, -20});
        engine::GameObject& left = scene.CreateObject("Left pose", &t);
        left.GetTransform().SetLocalEulerAngles({0, 0, 20});
        engine::GameObject& holder = scene.CreateObject("Holder", &t);
        // Filled before the character is given the array below. The slot number here is the one
        // PlayingSplash returns.
        for (size_t i = 0; i < splash.size(); ++i)
            splash[i] =
                &scene.CreateObject("Splash", &holder.GetTransform()).AddComponent<engine::ParticleSystem>(Burst(1));

        Character& character = object.AddComponent<Character>();
        character.speed = kSpeed;
        character.clamp = {-kClamp, kClamp};
        character.hitEffectHolder = &holder;
        character.splashEffect = splash;
        character.right = &right;
        character.left = &left;
        character.checkCollider = &check;
        // Burst is static, so the factory captures nothing and does not depend on the fixture's
        // address.
        character.effect = engine::MakePrefab("Hit effect", [](engine::GameObject& root) {
            root.AddComponent<engine::ParticleSystem>(Burst(6));
            root.AddComponent<ParticleColor>();
        });
        character.colliderEffect = engine::MakePrefab("Death effect", [](engine::GameObject&) {});
        return character;
    }
};

} // namespace game::test
