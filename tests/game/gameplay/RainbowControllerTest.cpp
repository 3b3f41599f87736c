// The rainbow opponent's timetable on the real-time clock of the headless host: the five
// animation sets and tints at 0, 65, 130, 195 and 255 s, the direction pose on every opponent
// note, and nothing touched once the level is gone.
#include "game/gameplay/RainbowController.h"

#include "game/gameplay/Enemy.h"
#include "game/gameplay/LevelController.h"
#include "game/gameplay/StageComponents.h"

#include "engine/anim/Animator.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/HeadlessHost.h"
#include "engine/render/SpriteRenderer.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

namespace game {
namespace {

constexpr int kSecond = 60; // frames

// Makes itself the current level on Awake and steps down when destroyed, so tests reach its
// onEnemyClick through LevelController::Current(). Scoring and losing do nothing, and there is no
// Buc.
class StandInLevel : public engine::Component, public LevelController {
public:
    void Awake() override { BecomeCurrent(*this); }
    void OnDestroy() override { StopBeingCurrent(*this); }
    void AddScore() override {}
    void Lose() override {}
    Buc* GetBuc() override { return nullptr; }
};

// The component as the rainbow stage prefab declares it: five sets, each with its own tint.
nlohmann::json RainbowFields() {
    // The sets share one controller and override nothing, so their names tell them apart. Green
    // rises by 0.2 a set, from 0 for the first to 0.8 for the last, so the tint shows which set is
    // on.
    nlohmann::json fields = {{"sets", nlohmann::json::array()}, {"tints", nlohmann::json::array()}};
    for (int i = 0; i < 5; ++i) {
        fields["sets"].push_back({{"name", "rainbow-" + std::to_string(i)},
                                  {"controller", "Animators/Opponent"},
                                  {"overrides", nlohmann::json::object()}});
        fields["tints"].push_back({1.0f, 0.2f * static_cast<float>(i), 0.5f, 1.0f});
    }
    return fields;
}

// A level scene: the stand-in controller, an opponent figure with one tinted part, and the
// rainbow controller made through the stage prefab registry.
void BuildLevel(engine::Scene& scene, bool withRainbow) {
    engine::Scene::AwakeBatch batch(scene);
    scene.CreateObject("Level").AddComponent<StandInLevel>();
    engine::GameObject& opponent = scene.CreateObject("Opponent");
    // Body gets a SpriteRenderer and the arms get none, so Tint() has a single part to find.
    scene.CreateObject("Body", &opponent.GetTransform()).AddComponent<engine::SpriteRenderer>();
    for (const char* bone : {"ArmL", "ArmR"}) scene.CreateObject(bone, &opponent.GetTransform());
    Enemy& enemy = opponent.AddComponent<Enemy>();
    enemy.animator = &opponent.AddComponent<engine::Animator>();
    if (!withRainbow) return;
    // Has to come before Find, whose result is called without a check.
    StageComponents::Register();
    engine::GameObject& stage = scene.CreateObject("rainbow-stage");
    (*engine::ComponentRegistry::Find("RainbowController"))(stage, RainbowFields());
}

struct RainbowLevel {
    engine::HeadlessHost host;

    // Registers both scenes but loads only Gameplay. The step then runs the level's first frame,
    // so tests start one frame into the timetable.
    RainbowLevel() {
        host.GetEngine().Scenes().Register("Gameplay", [](engine::Scene& scene) { BuildLevel(scene, true); });
        host.GetEngine().Scenes().Register("Other", [](engine::Scene& scene) { BuildLevel(scene, false); });
        host.GetEngine().Scenes().LoadSceneNow("Gameplay");
        host.Step();
    }
    RainbowController& Rainbow() { return *host.GetScene().FindObjectOfType<RainbowController>(); }
    Enemy& Opponent() { return *host.GetScene().FindObjectOfType<Enemy>(); }
    // An empty name stands for an animator with no controller, as on an opponent that has been
    // given no set.
    std::string SetInUse() {
        const auto& controller = Opponent().animator->Controller();
        return controller ? controller->Name() : "";
    }
    engine::Color Tint() { return host.GetScene().FindObjectOfType<engine::SpriteRenderer>()->GetColor(); }
};

TEST(RainbowControllerTest, AnimationSetsChangeOnTheRealTimeTimetable) {
    RainbowLevel level;
    EXPECT_EQ(level.SetInUse(), "rainbow-0");
    EXPECT_FLOAT_EQ(level.Tint().g, 0.0f);
    struct Change {
        float at; // seconds since the level's first frame
        const char* set;
    };
    const Change changes[] = {{65, "rainbow-1"}, {130, "rainbow-2"}, {195, "rainbow-3"}, {255, "rainbow-4"}};
    float now = 1.0f / kSecond; // the first frame ran
    for (const Change& change : changes) {
        SCOPED_TRACE(change.set);
        // Looks 0.1 s, or six frames, either side of each change. For the first, 65 - 1/60 - 0.1
        // more seconds lead to 64.9 s, where the new set must not be in use yet; 0.2 more lead to
        // 65.1 s, which becomes `now`.
        level.host.StepSeconds(change.at - now - 0.1);
        EXPECT_NE(level.SetInUse(), change.set) << "not before its time";
        level.host.StepSeconds(0.2);
        EXPECT_EQ(level.SetInUse(), change.set);
        now = change.at + 0.1f;
    }
    EXPECT_FLOAT_EQ(level.Tint().g, 0.8f) << "each set brings its colour";
    level.host.StepSeconds(100);
    EXPECT_EQ(level.SetInUse(), "rainbow-4") << "the last set stays to the end";
    EXPECT_EQ(level.Rainbow().index, 4);
}

TEST(RainbowControllerTest, TheTimetableRunsWhileTheGameIsPaused) {
    RainbowLevel level;
    // Scaled time stands still from here, so only a timetable on unscaled time can get past the 65
    // s mark.
    level.host.GetEngine().Time().SetTimeScale(0);
    level.host.StepSeconds(66);
    EXPECT_EQ(level.SetInUse(), "rainbow-1");
}

TEST(RainbowControllerTest, EveryOpponentNotePlaysItsDirection) {
    RainbowLevel level;
    level.host.Step();
    // No frame runs between the call and the check, so the pose index must be set before Invoke
    // returns.
    LevelController::Current()->onEnemyClick.Invoke(ArrowDirection::Right);
    EXPECT_EQ(level.Opponent().animator->GetFloat(Enemy::IndexId), 4.0f);
    LevelController::Current()->onEnemyClick.Invoke(ArrowDirection::Down);
    EXPECT_EQ(level.Opponent().animator->GetFloat(Enemy::IndexId), 2.0f);
}

TEST(RainbowControllerTest, LeavingTheLevelAt100SecondsLeavesNoCallThatFiresLater) {
    RainbowLevel level;
    // Stops between the changes at 65 and 130 s, so the later ones are still to come when the
    // scene is left.
    level.host.StepSeconds(100);
    ASSERT_EQ(level.SetInUse(), "rainbow-1");
    level.host.GetEngine().Scenes().LoadScene("Other");
    level.host.Step();
    ASSERT_EQ(level.host.GetScene().FindObjectOfType<RainbowController>(), nullptr);
    // Leads to about 300 s, beyond the changes at 130, 195 and 255 s. A call left over from the
    // old scene would have come due by now, and a set given to this opponent would show by its
    // name.
    level.host.StepSeconds(200);
    EXPECT_EQ(level.SetInUse(), "") << "the next scene's opponent is left alone";
}

} // namespace
} // namespace game
