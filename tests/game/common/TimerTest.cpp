/*
 * Runs delayed calls on a headless host and checks when they fire, in which order, and what
 * cancels them. Calls are made through the static functions of Timer and carried out by a
 * TimerComponent on an object named "Timer" as the host steps, 60 frames to the second unless a
 * test changes the rate. Most tests note a name in Fixture::ran for each action, so that list
 * shows both what ran and in which order.
 */
#include "game/common/Timer.h"
#include "game/common/TimerComponent.h"

#include "engine/ads/AdScreen.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/HeadlessHost.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace game {
namespace {

struct Fixture {
    // Declared before the host and so destroyed after it: actions the host still holds refer to
    // this list.
    std::vector<std::string> ran;
    engine::HeadlessHost host;
    Fixture() {
        Timer::OnLoad();
        host.GetEngine().Scenes().Register("Level", [](engine::Scene& scene) { scene.CreateObject("level"); });
        host.GetEngine().Scenes().Register("Menu", [](engine::Scene&) {});
        host.GetEngine().Scenes().LoadSceneNow("Level");
        host.Step();
    }
    engine::Action Note(std::string name) {
        // Holds the fixture by pointer and the name by value, so the action must not outlive the
        // fixture.
        return [this, name] { ran.push_back(name); };
    }
    // Needs the "Timer" object in the scene, so call it once a delayed call has been made.
    TimerComponent& Component() { return *host.GetScene().FindObjectOfType<TimerComponent>(true); }
};

TEST(TimerTest, RunsOnRealTimeWhileGameTimeIsFrozen) {
    Fixture f;
    f.host.GetEngine().Time().SetTimeScale(0);
    Timer::DelayedCall(2, f.Note("a"));
    // 119 frames are 1.98 s, just short of the two seconds; the next frame completes them although
    // game time stands still.
    f.host.Step(119);
    EXPECT_TRUE(f.ran.empty());
    f.host.Step();
    EXPECT_EQ(f.ran, (std::vector<std::string>{"a"}));
    EXPECT_EQ(f.host.GetScene().FindObject("Timer")->Name(), "Timer");
    EXPECT_FALSE(f.Component().Enabled()) << "the step switches itself off when nothing is left";
}

TEST(TimerTest, CallsWaitBehindAFullScreenAdExceptTheAdFlowsOwn) {
    Fixture f;
    Timer::DelayedCall(1, f.Note("popup"));
    Timer::DelayedCallBehindAds(1, f.Note("ad reload"));
    // Half of the second passes before the ad, so each call has 30 frames left.
    f.host.Step(30);
    engine::AdScreen::Presentation ad;
    ad.seconds = 2;
    ASSERT_TRUE(f.host.GetEngine().Ads().Present(std::move(ad)));
    // The call allowed behind ads comes due at frame 60 of the 61 now stepped. The popup call
    // counts one more frame before the ad covers the game and then stands still at 31.
    f.host.Step(31); // on screen from the next frame, then half a second past both due times
    EXPECT_EQ(f.ran, (std::vector<std::string>{"ad reload"})) << "nothing of the game's fires under the ad";
    ASSERT_TRUE(f.host.StepUntil([&] { return !f.host.GetEngine().Ads().IsShowing(); }, 200));
    EXPECT_EQ(f.ran.size(), 1u) << "the call does not jump to the end of the ad";
    // The popup call has 60 - 31 = 29 frames left once the ad is gone: after 28 it must still
    // wait, and the next one runs it.
    f.host.Step(28);
    EXPECT_EQ(f.ran.size(), 1u);
    f.host.Step();
    EXPECT_EQ(f.ran, (std::vector<std::string>{"ad reload", "popup"})) << "the half second it had left";
}

TEST(TimerTest, CallsDueTogetherRunInTheOrderTheyWereMade) {
    Fixture f;
    Timer::DelayedCall(0.5f, f.Note("A"));
    Timer::DelayedCall(0.1f, f.Note("B"));
    // One frame now lasts 0.6 s, so both calls come due in the same step. By due time B would be
    // first; the order in which they were made puts A first.
    f.host.SetFramesPerSecond(1 / 0.6);
    f.host.Step();
    EXPECT_EQ(f.ran, (std::vector<std::string>{"A", "B"}));
}

TEST(TimerTest, CallMadeByAnActionWaitsForTheNextStep) {
    Fixture f;
    Timer::DelayedCall(0, [&f] {
        f.ran.push_back("outer");
        // Due at once, yet left for the next step, so an action that schedules itself again with
        // no delay cannot keep a step from ending.
        Timer::DelayedCall(0, f.Note("inner"));
    });
    f.host.Step();
    EXPECT_EQ(f.ran, (std::vector<std::string>{"outer"}));
    f.host.Step();
    EXPECT_EQ(f.ran, (std::vector<std::string>{"outer", "inner"}));
}

TEST(TimerTest, SceneUnloadDropsOnlyFlaggedCalls) {
    Fixture f;
    Timer::DelayedCall(0.5f, f.Note("kept"), false);
    // The third argument ties the call to the scene. 40 frames are 0.67 s, past both delays, so
    // only the load can have removed this one.
    Timer::DelayedCall(0.5f, f.Note("dropped"), true);
    f.host.GetEngine().Scenes().LoadScene("Menu");
    f.host.Step(40);
    EXPECT_EQ(f.ran, (std::vector<std::string>{"kept"}));
}

class Owner : public engine::Component {};

TEST(TimerTest, CallOfAnOwnerThatWasDestroyedIsDropped) {
    Fixture f;
    Owner& owner = f.host.GetScene().FindObject("level")->AddComponent<Owner>();
    // The scene flag is false, so the loss of the owner alone must drop this call. The 70 frames
    // below are 1.17 s, enough for both calls to come due.
    Timer::DelayedCall(1, f.Note("level call"), false, &owner);
    Timer::DelayedCall(1, f.Note("free call"));
    f.host.GetEngine().Scenes().LoadScene("Menu"); // leaves the level: its owner goes
    f.host.Step(70);
    EXPECT_EQ(f.ran, (std::vector<std::string>{"free call"}));
}

TEST(TimerTest, FailingActionIsNotRunAgainAndLaterCallsRunNextFrame) {
    Fixture f;
    engine::LogCapture log;
    int failures = 0;
    // Both calls are due in the same step. The exception ends that step before the second one
    // runs, and the failing call is already taken off the list by then, so the next step goes
    // straight on to "after".
    Timer::DelayedCall(0, [&failures] {
        ++failures;
        throw std::runtime_error("broken");
    });
    Timer::DelayedCall(0, f.Note("after"));
    f.host.Step();
    EXPECT_EQ(failures, 1);
    EXPECT_TRUE(f.ran.empty());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "a delayed call failed: broken"));
    f.host.Step();
    EXPECT_EQ(failures, 1);
    EXPECT_EQ(f.ran, (std::vector<std::string>{"after"}));
}

TEST(TimerTest, AtEndOfFrameRunsLaterInTheSameFrameWhenTheStepHasNotRun) {
    Fixture f;
    // A call that stays pending keeps the component switched on, so its Update still runs after
    // the Start below in the same frame.
    Timer::DelayedCall(5, f.Note("keeps the timer alive"));
    f.host.Step();

    // A component that schedules from its Start runs before the timer's Update in that frame.
    struct Scheduler : engine::Component {
        Fixture* f = nullptr;
        void Start() override { Timer::AtEndOfFrame(f->Note("end of frame")); }
    };
    auto& s = f.host.GetScene().CreateObject("scheduler").AddComponent<Scheduler>();
    // Start runs in the coming Step, not in AddComponent, so the pointer is set in time.
    s.f = &f;
    f.host.Step();
    EXPECT_EQ(f.ran, (std::vector<std::string>{"end of frame"}));
}

TEST(TimerTest, NothingIsScheduledWhileQuittingOrWithoutAnEngine) {
    std::vector<std::string> ran;
    // Made before a host exists: the call must be dropped, not kept for the engine that starts
    // below.
    Timer::DelayedCall(0, [&ran] { ran.push_back("no engine"); });
    {
        engine::HeadlessHost host;
        Timer::OnLoad();
        // Once the engine is quitting, a call is dropped and must not create the "Timer" object
        // either.
        host.GetEngine().Quit();
        Timer::DelayedCall(0, [&ran] { ran.push_back("quitting"); });
        host.Step(2);
        EXPECT_EQ(host.GetScene().FindObject("Timer"), nullptr);
    }
    EXPECT_TRUE(ran.empty());
}

TEST(TimerTest, FirstFrameIsFramesZeroAndOne) {
    engine::HeadlessHost host;
    std::vector<bool> firsts;
    for (int i = 0; i < 3; ++i) {
        host.Step();
        firsts.push_back(Timer::IsFirstFrame());
    }
    EXPECT_EQ(firsts, (std::vector<bool>{true, true, false}));
}

} // namespace
} // namespace game
