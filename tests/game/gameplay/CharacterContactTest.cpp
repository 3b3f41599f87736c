/*
 * Sends arrows at a hero in a headless stage and checks what contact does to scores, losses,
 * haptics, pooled effects and the log. Most tests start the hero running, launch an arrow and step
 * frames until a flag or counter changes, with a step limit so that a missed contact fails instead
 * of hanging. The owner flag given to Launch decides the outcome: true for an arrow to strike,
 * false for one that kills. The last tests leave arrows out and drive swings directly, following
 * the combo counter, the splash effects and the weight of the hands on the weapon.
 */
#include "HeroFixture.h"

#include "game/progress/CharacterModel.h"

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/platform/Haptics.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace game::test {
namespace {

int Count(const std::vector<engine::HapticKind>& played, engine::HapticKind kind) {
    return static_cast<int>(std::count(played.begin(), played.end(), kind));
}

// Asks the whole hierarchy, so an arrow also counts as out of play when a parent is inactive.
bool InPlay(const ArrowModel& arrow) { return arrow.GetGameObject().ActiveInHierarchy(); }

TEST(CharacterContactTest, APlayerArrowIsStruckAndScores) {
    HeroFixture f;
    f.hero->Run();
    // The reference is used again after the strike, which works because a struck arrow is
    // deactivated and kept in the pool.
    ArrowModel& arrow = f.Launch(0, true);
    ASSERT_TRUE(f.host.StepUntil([&] { return f.stage.level->scores > 0; }, 60));
    EXPECT_EQ(f.stage.level->scores, 1);
    EXPECT_FALSE(InPlay(arrow)) << "struck: back in the pool";
    EXPECT_EQ(f.stage.manager->tween.size(), 0u) << "its flight tween left the list";
    EXPECT_EQ(Count(f.host.Haptics().Played(), engine::HapticKind::HeavyImpact), 1) << "the swing";
    // One effect is out of the pool while it plays, hence one fewer than were warmed; the count is
    // full again a second later.
    EXPECT_EQ(engine::GetPool().AvailableCount(*f.hero->effect), Character::EffectWarmCount - 1)
        << "a hit effect from the warmed pool";
    f.host.StepSeconds(1);
    EXPECT_EQ(engine::GetPool().AvailableCount(*f.hero->effect), Character::EffectWarmCount)
        << "back in the pool once its particles died";
}

TEST(CharacterContactTest, ArrowsInTheNextLaneOrFartherNeverTouch) {
    HeroFixture f;
    f.hero->Run();
    // One arrow of each owner, on opposite sides: a touch by the first would show as a score, by
    // the second as a loss and a death.
    f.Launch(2, true);
    f.Launch(-4, false);
    f.host.StepSeconds(1);
    EXPECT_EQ(f.stage.level->scores, 0);
    EXPECT_EQ(f.stage.level->losses, 0);
    EXPECT_FALSE(f.hero->isDead);
}

TEST(CharacterContactTest, AnOpponentArrowKillsOnceWithEveryEffect) {
    HeroFixture f;
    // Captures from before the death, so the line it writes is counted.
    engine::LogCapture log;
    f.hero->Run();
    ArrowModel& fatal = f.Launch(0, false);
    ASSERT_TRUE(f.host.StepUntil([&] { return f.hero->isDead; }, 60));
    EXPECT_EQ(f.stage.level->losses, 1);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Debug, "stage: Loser"));
    EXPECT_EQ(Count(f.host.Haptics().Played(), engine::HapticKind::Failure), 1);
    EXPECT_FALSE(InPlay(fatal)) << "taken out of play without a burst";
    EXPECT_TRUE(f.host.GetScene().FindObject("Death effect")) << "the colliderEffect was made";
    // An arrival would add to poses, and the grace test below waits on exactly that for an arrow
    // that passes.
    EXPECT_TRUE(f.stage.level->poses.empty()) << "a fatal arrow never arrives";

    // A dead hero is not killed again.
    f.Launch(0, false);
    f.host.StepSeconds(1);
    EXPECT_EQ(f.stage.level->losses, 1);
    EXPECT_EQ(log.Count("stage: Loser"), 1);
}

TEST(CharacterContactTest, APlayerArrowTouchingADeadHeroIsStillStruckAndScores) {
    HeroFixture f;
    f.hero->Run();
    f.Launch(0, false);
    ASSERT_TRUE(f.host.StepUntil([&] { return f.hero->isDead; }, 60));
    ArrowModel& arrow = f.Launch(0, true);
    ASSERT_TRUE(f.host.StepUntil([&] { return f.stage.level->scores > 0; }, 60));
    EXPECT_FALSE(InPlay(arrow));
    EXPECT_TRUE(f.hero->isDead) << "striking does not revive";
}

TEST(CharacterContactTest, OpponentArrowsPassDuringTheGraceTimeAndKillAfterIt) {
    HeroFixture f;
    engine::LogCapture log;
    f.hero->Run();
    f.Launch(0, false);
    ASSERT_TRUE(f.host.StepUntil([&] { return f.hero->isDead; }, 60));

    // Revive clears isDead and sets invisibleTime to the full grace, which then counts down.
    f.hero->Revive();
    EXPECT_FALSE(f.hero->isDead);
    EXPECT_EQ(f.hero->invisibleTime, Character::GraceSeconds);
    ArrowModel& harmless = f.Launch(0, false, 2.5f); // arrives 2.5 s after the revive
    ASSERT_TRUE(f.host.StepUntil([&] { return !f.stage.level->poses.empty(); }, 200));
    EXPECT_FALSE(f.hero->isDead);
    EXPECT_TRUE(InPlay(harmless)) << "it flies on past the hero";
    EXPECT_EQ(f.stage.level->losses, 1);

    // About 3.5 s have now passed since the revive: 2.5 s of flight and this second. The counter
    // runs on below zero and does not stop there.
    f.host.StepSeconds(1); // grace is over
    EXPECT_LT(f.hero->invisibleTime, 0.0f);
    f.Launch(0, false);
    ASSERT_TRUE(f.host.StepUntil([&] { return f.hero->isDead; }, 60));
    EXPECT_EQ(f.stage.level->losses, 2);
    EXPECT_EQ(log.Count("stage: Loser"), 2) << "one line per death";
    EXPECT_EQ(Count(f.host.Haptics().Played(), engine::HapticKind::Failure), 2);
}

TEST(CharacterContactTest, SwingsCycleThroughTheThreeSplashEffects) {
    HeroFixture f;
    f.hero->Run();
    std::vector<int> splashes;
    std::vector<float> combos;
    // Four swings for three effects, so that the last one shows the wrap back to 0.
    for (int swing = 0; swing < 4; ++swing) {
        // Without this the splash of the previous swing could still be playing and be taken for
        // the new one.
        f.StopSplashes();
        f.hero->Attack();
        splashes.push_back(f.PlayingSplash());
        combos.push_back(f.hero->animator->GetFloat("Combo"));
    }
    EXPECT_EQ(splashes, (std::vector<int>{0, 1, 2, 0}));
    EXPECT_EQ(combos, (std::vector<float>{0, 1, 2, 0}));
    // The field holds the index of the next swing while the animator was given the one just used:
    // after 0, 1, 2, 0 the next is 1.
    EXPECT_EQ(f.hero->combo, 1.0f);
}

TEST(CharacterContactTest, SpaceSwingsWithNoArrowAndScoresNothing) {
    HeroFixture f;
    f.hero->Run();
    f.Input().QueueKeyDown(engine::Key::Space);
    f.host.Step();
    EXPECT_EQ(f.PlayingSplash(), 0);
    EXPECT_EQ(f.hero->combo, 1.0f);
    EXPECT_EQ(Count(f.host.Haptics().Played(), engine::HapticKind::HeavyImpact), 1);
    EXPECT_EQ(f.stage.level->scores, 0);

    // Set directly, so there is no death with its effects, only the flag that the swing must
    // ignore.
    f.hero->isDead = true;
    f.Input().QueueKeyDown(engine::Key::Space);
    f.host.Step();
    EXPECT_EQ(f.hero->combo, 2.0f) << "a dead hero still swings";
}

TEST(CharacterContactTest, ASwingLetsTheHandsGoAndTheSwingsEndFadesThemBack) {
    HeroFixture f;
    f.hero->Run();
    f.host.StepSeconds(0.5);
    CharacterModel& model = *f.hero->model;
    ASSERT_TRUE(model.isInit);
    EXPECT_EQ(model.weight, 1.0f) << "the hands hold the weapon pose after Init";
    EXPECT_EQ(f.hero->animator->GetIKRotationWeight(engine::IkGoal::RightHand), 1.0f);

    f.hero->Attack();
    EXPECT_EQ(model.weight, 0.0f);
    // Attack drops the weight at once, but the animator's hand weight is only checked after a
    // frame has run.
    f.host.Step();
    EXPECT_EQ(f.hero->animator->GetIKRotationWeight(engine::IkGoal::RightHand), 0.0f);
    // The swing clip ends with "SplashDone", which fades the hands back in 0.25 s.
    ASSERT_TRUE(f.host.StepUntil([&] { return model.weight > 0; }, 60));
    // Slightly longer than the 0.25 s fade, so the weight has reached exactly 1.
    f.host.StepSeconds(0.3);
    EXPECT_EQ(model.weight, 1.0f);

    // A swing during a fade kills the fade: the hands stay free.
    f.hero->Attack();
    model.SplashDone();
    f.hero->Attack();
    // A fade still alive would have lifted the weight above 0 within these frames.
    f.host.Step(3);
    EXPECT_EQ(model.weight, 0.0f);
}

} // namespace
} // namespace game::test
