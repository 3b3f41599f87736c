// The engine phases of a level's stage, one frame at a time: trigger contacts of 300 moving
// arrows against the hero's sensor, 10 looping particle systems of 50 particles, the hero's
// and the opponent's animators (clips on six bones, events, hand IK, opponent poses by
// trigger) and a skeletal opponent. Measured: time per frame of each phase and of all three,
// and heap allocations per steady frame (counted with a replaced global operator new; must be
// 0). Target: the contact phase well under 0.1 ms.

#include "support/AllocationCounter.h"

#include "engine/anim/AnimationEventReceiver.h"
#include "engine/anim/AnimationWorld.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/IkListener.h"
#include "engine/anim/SkeletalPlayer.h"
#include "engine/core/Scene.h"
#include "engine/core/Service.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/particles/ParticleWorld.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"
#include "engine/time/FrameTime.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <vector>

namespace {

// With one slot more for the hero's sensor, this is also what the physics world reserves. Spread
// over 60 units of road, 300 arrows stand 0.2 apart, or 0.8 apart within one of the four lanes.
constexpr int kArrows = 300;
constexpr int kParticleSystems = 10;
// Four seconds at 60 frames a second. That covers a full lap of the arrows (65 units at 20 a
// second, 195 frames), two cycles of the 2 s particle systems, six hero swings and eight opponent
// poses, so buffers that grow on first use have grown before allocations are counted.
constexpr int kWarmUpFrames = 240;
constexpr float kArrowSpeed = 20; // world units per second

// Attack blends from Run to Swing, and Swing returns by itself at its end. The 0.5 s clip and the
// 0.1 s blend back take 0.6 s, which fits in the 40 frames (0.667 s) between two triggers, so the
// next swing starts from Run again. Track names must match the bones made in MakeFigure.
const char* kHeroController = R"({
  "name": "Hero",
  "parameters": [{"name": "Run", "type": "bool"}, {"name": "Attack", "type": "trigger"}],
  "states": [{"name": "Run", "clip": "Run"}, {"name": "Swing", "clip": "Swing"}],
  "transitions": [{"from": "Run", "to": "Swing", "conditions": [{"parameter": "Attack", "mode": "if"}], "duration": 0.1},
                  {"from": "Swing", "to": "Run", "exitTime": 1, "duration": 0.1}],
  "clips": [
    {"name": "Run", "length": 0.8, "loop": true, "tracks": {
      "Body": {"position": [{"time": 0, "value": [0, 1, 0]}, {"time": 0.4, "value": [0, 1.1, 0]}, {"time": 0.8, "value": [0, 1, 0]}]},
      "Head": {"rotation": [{"time": 0, "value": [0, 0, -5]}, {"time": 0.4, "value": [0, 0, 5]}, {"time": 0.8, "value": [0, 0, -5]}]},
      "ArmR": {"rotation": [{"time": 0, "value": [40, 0, 0]}, {"time": 0.4, "value": [-40, 0, 0]}, {"time": 0.8, "value": [40, 0, 0]}]},
      "ArmL": {"rotation": [{"time": 0, "value": [-40, 0, 0]}, {"time": 0.4, "value": [40, 0, 0]}, {"time": 0.8, "value": [-40, 0, 0]}]},
      "HandR": {"rotation": [{"time": 0, "value": [0, 0, 0]}, {"time": 0.8, "value": [0, 0, 10]}]},
      "HandL": {"rotation": [{"time": 0, "value": [0, 0, 0]}, {"time": 0.8, "value": [0, 0, -10]}]}},
     "events": [{"time": 0.4, "name": "Step"}]},
    {"name": "Swing", "length": 0.5, "tracks": {
      "ArmR": {"rotation": [{"time": 0, "value": [0, 0, 0]}, {"time": 0.5, "value": [0, 0, -120]}]}},
     "events": [{"time": 0.45, "name": "SplashDone"}]}
  ]
})";

// Left and Right play the same clip and differ only in the Index they ask for. Both conditions
// must hold, and "equals" is tested on a float, so BeginFrame has to set exactly 1 or 4. The 0.4 s
// pose and its 0.1 s blend back to Idle fill the 30 frames between two poses.
const char* kOpponentController = R"({
  "name": "Opponent",
  "parameters": [{"name": "Index", "type": "float"}, {"name": "ChangeAnim", "type": "trigger"}],
  "states": [{"name": "Idle", "clip": "Idle"}, {"name": "Left", "clip": "Pose"}, {"name": "Right", "clip": "Pose"}],
  "transitions": [
    {"from": "AnyState", "to": "Left", "conditions": [{"parameter": "ChangeAnim", "mode": "if"}, {"parameter": "Index", "mode": "equals", "threshold": 1}], "duration": 0.05},
    {"from": "AnyState", "to": "Right", "conditions": [{"parameter": "ChangeAnim", "mode": "if"}, {"parameter": "Index", "mode": "equals", "threshold": 4}], "duration": 0.05},
    {"from": "Left", "to": "Idle", "exitTime": 1, "duration": 0.1}, {"from": "Right", "to": "Idle", "exitTime": 1, "duration": 0.1}],
  "clips": [
    {"name": "Idle", "length": 1, "loop": true, "tracks": {"Body": {"rotation": [{"time": 0, "value": [0, 0, 0]}, {"time": 0.5, "value": [0, 10, 0]}, {"time": 1, "value": [0, 0, 0]}]}}},
    {"name": "Pose", "length": 0.4, "tracks": {"ArmR": {"rotation": [{"time": 0, "value": [0, 0, 0]}, {"time": 0.2, "value": [0, 0, 90]}]},
                                               "ArmL": {"rotation": [{"time": 0, "value": [0, 0, 0]}, {"time": 0.2, "value": [0, 0, -90]}]}}}
  ]
})";

// BeginFrame and MakeFigures ask for "idle" and "left" by these names, so renaming an animation
// here means changing them there too.
const char* kSkeleton = R"({
  "name": "dancer",
  "bones": [{"name": "root"}, {"name": "hip", "parent": "root", "y": 1, "rotation": 90, "length": 0.5},
            {"name": "chest", "parent": "hip", "x": 0.5, "length": 0.6}, {"name": "head", "parent": "chest", "x": 0.6, "length": 0.3},
            {"name": "armL", "parent": "chest", "x": 0.5, "rotation": 120, "length": 0.5},
            {"name": "armR", "parent": "chest", "x": 0.5, "rotation": -120, "length": 0.5}],
  "animations": {
    "idle": {"duration": 1, "bones": {"chest": {"rotate": [{"time": 0, "angle": 0}, {"time": 0.5, "angle": 5}, {"time": 1, "angle": 0}]},
                                      "hip": {"translate": [{"time": 0, "x": 0, "y": 0}, {"time": 0.5, "x": 0, "y": 0.05}, {"time": 1, "x": 0, "y": 0}]}}},
    "left": {"duration": 0.4, "bones": {"armL": {"rotate": [{"time": 0, "angle": 0}, {"time": 0.2, "angle": 60}]}}}
  }
})";

// Sits on the hero's object beside the sensor and shows that the contact phase really finds
// arrows. Only the lane at x = 1 can reach it: the neighbouring lanes are 2 units away, beyond the
// sphere's radius of 0.5 and the box's extent.
class ContactCounter : public engine::Component {
public:
    void OnTriggerEnter(engine::Collider& other) override {
        count += other.GetGameObject().CompareTag("Arrow") ? 1 : 0;
    }
    // Runs from the stage's creation, so it includes the contacts of the warm-up.
    int count = 0;
};

// The hero's model: hands held by IK, swing events received.
class HeroModel : public engine::Component, public engine::IkListener, public engine::AnimationEventReceiver {
public:
    // Sets goals and weights anew on every call. The weight of 1 asks for the full IK rotation,
    // over the HandR and HandL keys that the Run clip also plays.
    void OnAnimatorIK(engine::Animator& animator) override {
        animator.SetIKRotation(engine::IkGoal::RightHand, engine::Quaternion::Euler(0, 90, 0));
        animator.SetIKRotationWeight(engine::IkGoal::RightHand, 1);
        animator.SetIKRotation(engine::IkGoal::LeftHand, engine::Quaternion::Euler(0, -90, 0));
        animator.SetIKRotationWeight(engine::IkGoal::LeftHand, 1);
    }
    // Receives the clips' Step and SplashDone events. It runs inside counted frames, so it must
    // not allocate.
    void OnAnimationEvent(const std::string&) override { ++events; }
    int events = 0;
};

// Owns a small scene, its clock and the three worlds, without an engine loop around them. The
// caller drives a frame: BeginFrame first, then the worlds' steps, which read the time and
// positions it has set.
class Stage {
public:
    // The service scopes are members, so they are already in place when this body creates objects
    // and components. Reserving room for the arrows and the hero's sensor first keeps that growth
    // out of the frames.
    Stage() {
        physics_.Reserve(kArrows + 1);
        MakeArrows();
        MakeEffects();
        MakeFigures();
    }

    // The movement of a frame (the arrows' flight; in a level, their tweens) and its clock.
    void BeginFrame() {
        // Counted up before use, so the first frame is number 1 and its time is one step after
        // zero.
        ++frames_;
        // The time is worked out from the frame number instead of adding a rounded step, so
        // rounding never builds up: frame 1 is at 16,666,667 ns and frame 3 at exactly 50,000,000
        // ns.
        time_.BeginFrame(std::llround(static_cast<double>(frames_) * 1e9 / 60));
        const float dz = kArrowSpeed * time_.DeltaTime();
        for (engine::GameObject* arrow : arrows_) {
            engine::Transform& t = arrow->GetTransform();
            engine::Vector3 p = t.Position();
            p.z -= dz;
            // An arrow past the hero goes back to the far end, which keeps the number of moving
            // colliders constant: -5.2 becomes 59.8. One addition is enough because a frame moves
            // an arrow only a third of a unit.
            if (p.z < -5) p.z += 65;
            t.SetPosition(p);
        }
        // The opponent is posed every half second and the hero swings every 40 frames.
        if (frames_ % 30 == 0) {
            // Frames 30, 90, 150 pose Right (4) and frames 60, 120, 180 pose Left (1). Index and
            // trigger must both be set before the next animation update, as the transitions test
            // them together.
            opponent_->SetFloat(kIndex, frames_ % 60 == 0 ? 1.0f : 4.0f);
            opponent_->SetTrigger(kChangeAnim);
            // "left" plays once on track 0 and "idle" is queued behind it on the same track, so
            // the dancer falls back to its loop without another call.
            skeletal_->SetAnimation(0, "left", false);
            skeletal_->AddAnimation(0, "idle", true, 0);
        }
        // Every 120th frame the swing and the opponent's pose fall together, which makes that the
        // busiest frame for the animators.
        if (frames_ % 40 == 0) hero_->SetTrigger(kAttack);
    }

    engine::PhysicsWorld& Physics() { return physics_; }
    engine::AnimationWorld& Animations() { return animations_; }
    engine::ParticleWorld& Particles() { return particles_; }
    int Contacts() const { return counter_->count; }
    // Walks all the systems, so it is called once after the measured loop and not within it.
    int AliveParticles() const {
        int alive = 0;
        for (engine::ParticleSystem* s : effects_) alive += s->AliveCount();
        return alive;
    }

private:
    // Hashed at compile time, so setting a parameter in a frame needs no string. The names must be
    // those in the controllers' JSON.
    static constexpr int kIndex = engine::Animator::StringToHash("Index");
    static constexpr int kChangeAnim = engine::Animator::StringToHash("ChangeAnim");
    static constexpr int kAttack = engine::Animator::StringToHash("Attack");

    void MakeArrows() {
        engine::GameObject& hero = scene_.CreateObject("Hero");
        hero.GetTransform().SetPosition({1, 0, 0});
        // A sensor reports overlaps. Arrows in its lane are 0.8 apart and the sphere is 1 across,
        // so a new one arrives about every 2.4 frames (0.8 units at a third of a unit per frame).
        hero.AddComponent<engine::SphereCollider>(0.5f).SetSensor(true);
        counter_ = &hero.AddComponent<ContactCounter>();
        for (int i = 0; i < kArrows; ++i) {
            engine::GameObject& arrow = scene_.CreateObject("Arrow");
            arrow.SetTag("Arrow");
            // Lanes lie at x = -3, -1, 1 and 3, in turn. Arrow 6, for example, has 6 % 4 = 2 and
            // so stands at x = 1, z = 1.2, in the hero's lane.
            arrow.GetTransform().SetPosition(
                {static_cast<float>(i % 4) * 2 - 3, 0, 60.0f * static_cast<float>(i) / kArrows});
            arrow.GetTransform().SetEulerAngles({0, 0, 90.0f * static_cast<float>(i % 4)});
            arrow.AddComponent<engine::BoxCollider>(engine::Vector3{1, 1, 0.2f});
            arrows_.push_back(&arrow);
        }
    }

    void MakeEffects() {
        for (int i = 0; i < kParticleSystems; ++i) {
            engine::ParticleSettings s;
            s.looping = true;
            s.duration = 2;
            // 50 particles a second living 0.8 to 1.0 s keep 40 to 50 alive, and the burst comes
            // on top, so the systems run close to their limit of 50.
            s.rateOverTime = 50;
            s.startLifetime = {0.8f, 1.0f};
            s.startSpeed = {1, 3};
            s.gravityModifier = 0.3f;
            s.maxParticles = 50;
            s.endColor = engine::Color(1, 1, 1, 0);
            // Even systems emit from a cone and odd ones from a sphere, so the timing covers both
            // shapes, five of each.
            s.shape = i % 2 ? engine::ParticleShape::Sphere : engine::ParticleShape::Cone;
            s.bursts = {{0, 10}};
            engine::GameObject& o = scene_.CreateObject("Sparks");
            effects_.push_back(&o.AddComponent<engine::ParticleSystem>(s));
        }
    }

    // Builds the six bones the controllers' tracks name: Body under the model, Head and both arms
    // under Body, a hand under each arm. The returned root is where the caller adds the Animator.
    engine::GameObject& MakeFigure(const char* name) {
        engine::GameObject& model = scene_.CreateObject(name);
        auto child = [&](const char* bone, engine::GameObject& parent) -> engine::GameObject& {
            return scene_.CreateObject(bone, &parent.GetTransform());
        };
        engine::GameObject& body = child("Body", model);
        child("Head", body);
        child("HandR", child("ArmR", body));
        child("HandL", child("ArmL", body));
        return model;
    }

    void MakeFigures() {
        engine::GameObject& heroModel = MakeFigure("HeroModel");
        heroModel.AddComponent<HeroModel>();
        hero_ = &heroModel.AddComponent<engine::Animator>();
        hero_->SetIkBone(engine::IkGoal::RightHand, "HandR");
        hero_->SetIkBone(engine::IkGoal::LeftHand, "HandL");
        // Parsing allocates, so it belongs here in the setup, before the count is read.
        hero_->SetController(engine::AnimatorController::FromJson(nlohmann::json::parse(kHeroController), "bench"));
        hero_->SetBool("Run", true);

        opponent_ = &MakeFigure("Opponent").AddComponent<engine::Animator>();
        opponent_->SetController(
            engine::AnimatorController::FromJson(nlohmann::json::parse(kOpponentController), "bench"));

        engine::GameObject& dancer = scene_.CreateObject("Dancer");
        skeletal_ = &dancer.AddComponent<engine::SkeletalPlayer>(
            engine::SkeletonData::FromJson(nlohmann::json::parse(kSkeleton), "bench"));
        // Loops until frame 30, when BeginFrame starts the first "left".
        skeletal_->SetAnimation(0, "idle", true);
    }

    engine::Scene scene_;
    engine::FrameTime time_;
    engine::PhysicsWorld physics_;
    engine::AnimationWorld animations_;
    engine::ParticleWorld particles_;
    // The scopes refer to the members above them, so they must stay declared after these: members
    // are built in this order and destroyed in reverse, which ends the scopes while their targets
    // still exist.
    engine::ServiceScope<engine::Scene> sceneScope_{scene_};
    engine::ServiceScope<engine::FrameTime> timeScope_{time_};
    engine::ServiceScope<engine::PhysicsWorld> physicsScope_{physics_};
    engine::ServiceScope<engine::AnimationWorld> animationsScope_{animations_};
    engine::ServiceScope<engine::ParticleWorld> particlesScope_{particles_};
    std::vector<engine::GameObject*> arrows_;
    std::vector<engine::ParticleSystem*> effects_;
    ContactCounter* counter_ = nullptr;
    engine::Animator* hero_ = nullptr;
    engine::Animator* opponent_ = nullptr;
    engine::SkeletalPlayer* skeletal_ = nullptr;
    int64_t frames_ = 0;
};

// Runs every phase through the warm-up, then times only `phase` (the arrows still move and
// the other phases still run, untimed, so each frame sees a live stage).
template <typename Phase>
void MeasurePhase(benchmark::State& state, Stage& stage, Phase phase, bool timeOthers) {
    // Keeps one order for the three worlds; BM_StageFrame's phase repeats the same order.
    auto others = [&] {
        stage.Physics().Step();
        stage.Animations().Update();
        stage.Particles().Update();
    };
    for (int i = 0; i < kWarmUpFrames; ++i) {
        stage.BeginFrame();
        others();
    }
    // Read after the warm-up, so the setup and the first growth of buffers are left out.
    const long long before = bench::Allocations();
    for (auto _ : state) {
        if (!timeOthers) {
            // Pausing stops only the clock. The allocation count goes on, so an allocation in the
            // untimed work also fails the run.
            state.PauseTiming();
            stage.BeginFrame();
            others();
            state.ResumeTiming();
            phase();
        } else {
            // Here nothing but `phase` steps the worlds, so it has to run all three itself. The
            // arrows' movement is timed too.
            stage.BeginFrame();
            phase();
        }
    }
    const long long allocations = bench::Allocations() - before;
    // Iterations are known only once the loop has ended, so the average is taken here.
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
    state.counters["contacts_total"] = stage.Contacts();
    state.counters["alive_particles"] = stage.AliveParticles();
    // Tests the total, not the average: one allocation in 1,000 frames would show as just 0.001
    // per frame, yet it still marks the run as failed.
    if (allocations != 0) state.SkipWithError("steady stage frames allocated");
}

// The library may call a benchmark function several times while it looks for an iteration count. A
// new Stage per call means every run starts from the same state and warms up again.
void BM_ContactPhase300Arrows(benchmark::State& state) {
    Stage stage;
    MeasurePhase(
        state, stage, [&] { stage.Physics().Step(); }, false);
}
BENCHMARK(BM_ContactPhase300Arrows)->Unit(benchmark::kMicrosecond);

void BM_ParticlePhase10x50(benchmark::State& state) {
    Stage stage;
    MeasurePhase(
        state, stage, [&] { stage.Particles().Update(); }, false);
}
BENCHMARK(BM_ParticlePhase10x50)->Unit(benchmark::kMicrosecond);

void BM_AnimationPhase2AnimatorsAndSkeleton(benchmark::State& state) {
    Stage stage;
    MeasurePhase(
        state, stage, [&] { stage.Animations().Update(); }, false);
}
BENCHMARK(BM_AnimationPhase2AnimatorsAndSkeleton)->Unit(benchmark::kMicrosecond);

// A whole stage frame: the arrows' movement and all three phases.
void BM_StageFrame(benchmark::State& state) {
    Stage stage;
    MeasurePhase(
        state, stage,
        [&] {
            stage.Physics().Step();
            stage.Animations().Update();
            stage.Particles().Update();
        },
        true);
}
BENCHMARK(BM_StageFrame)->Unit(benchmark::kMicrosecond);

} // namespace

// Defines main, so it has to stand outside the unnamed namespace.
BENCHMARK_MAIN();
