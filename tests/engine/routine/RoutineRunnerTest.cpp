/*
 * Drives coroutines through the routine runner frame by frame and checks when they resume and what
 * ends them. A Stepper component supplies the routines and writes down the frame number of each
 * step, and StartRoutine runs a routine up to its first wait before it returns a handle. After
 * that, stepping the host is what moves routines on. Tests compare the noted frames, or ask the
 * engine whether a handle is still running.
 */
#include "engine/routine/RoutineRunner.h"
#include "engine/core/Log.h"
#include "engine/platform/HeadlessHost.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

namespace engine {
namespace {

// A component whose routines note the frame at which each step ran.
class Stepper : public Component {
public:
    std::vector<int64_t> steps;
    bool flag = false;

    void Note() { steps.push_back(Time().FrameCount()); }

    Routine GameWait(float seconds) {
        Note();
        co_await WaitForSeconds(seconds);
        Note();
    }
    Routine RealWait(float seconds) {
        Note();
        co_await WaitForSecondsRealtime(seconds);
        Note();
    }
    // Notes n + 1 frames, one before each wait and one after the last: NextFrames(2) started in
    // frame 0 gives 0, 1, 2.
    Routine NextFrames(int n) {
        for (int i = 0; i < n; ++i) {
            Note();
            co_await WaitNextFrame();
        }
        Note();
    }
    Routine Until() {
        Note();
        // The lambda reads the flag through the component each time it is called, so a later
        // change to the flag is seen.
        co_await WaitUntil([this] { return flag; });
        Note();
    }
    Routine Fails() {
        // Waiting first makes the exception come out during a host step and not inside
        // StartRoutine.
        co_await WaitNextFrame();
        throw std::runtime_error("bad step");
    }
    // The token is taken by value, so the coroutine frame owns a reference and the use count shows
    // whether that frame still exists.
    Routine HoldsToken(std::shared_ptr<int> token) {
        co_await WaitForSeconds(100);
        steps.push_back(*token);
    }
    // Assigned from StartRoutine's result, which arrives only after the first step has run.
    // StopsItself therefore waits a frame before it reads this.
    RoutineHandle self;
    Routine StopsItself() {
        Note();
        co_await WaitNextFrame();
        StopRoutine(self);
        Note(); // runs: a stop takes effect at the next suspension
        co_await WaitNextFrame();
        Note(); // never runs
    }
};

struct Fixture {
    HeadlessHost host;
    // Initialised from the host, so it has to be declared after it.
    Stepper& stepper = host.GetScene().CreateObject("stepper").AddComponent<Stepper>();
};

TEST(RoutineRunnerTest, FirstStepRunsAtOnceAndHalfSecondWaitEndsOnThirtiethFrame) {
    Fixture f;
    // Makes the current frame number 0, so the frames noted below count directly from the start of
    // the routine.
    f.host.Step(); // frame 0
    StartRoutine(f.stepper, f.stepper.GameWait(0.5f));
    EXPECT_EQ(f.stepper.steps, (std::vector<int64_t>{0}));
    // Half a second is 30 frames at 60 a second; after 29 the wait must still be on, and the next
    // step ends it.
    f.host.Step(29);
    EXPECT_EQ(f.stepper.steps.size(), 1u);
    f.host.Step();
    EXPECT_EQ(f.stepper.steps, (std::vector<int64_t>{0, 30}));
}

TEST(RoutineRunnerTest, GameTimeWaitFreezesAtTimeScaleZeroRealTimeDoesNot) {
    Fixture f;
    f.host.Step();
    f.host.GetEngine().Time().SetTimeScale(0);
    Stepper& other = f.host.GetScene().CreateObject("other").AddComponent<Stepper>();
    StartRoutine(f.stepper, f.stepper.GameWait(0.1f));
    StartRoutine(other, other.RealWait(0.1f));
    f.host.Step(60);
    EXPECT_EQ(f.stepper.steps.size(), 1u);
    EXPECT_EQ(other.steps.size(), 2u);
    f.host.GetEngine().Time().SetTimeScale(1);
    // 0.1 s is six frames. The 60 steps at scale zero added nothing, so the whole wait is served
    // now.
    f.host.Step(6);
    EXPECT_EQ(f.stepper.steps.size(), 2u);
}

TEST(RoutineRunnerTest, NextFrameAndUntilNeverResumeInTheirOwnFrame) {
    Fixture f;
    f.host.Step();
    StartRoutine(f.stepper, f.stepper.NextFrames(2));
    f.host.Step(2);
    EXPECT_EQ(f.stepper.steps, (std::vector<int64_t>{0, 1, 2}));

    f.stepper.steps.clear();
    f.stepper.flag = true; // already true: still tested from the next frame on
    StartRoutine(f.stepper, f.stepper.Until());
    EXPECT_EQ(f.stepper.steps.size(), 1u);
    f.host.Step();
    EXPECT_EQ(f.stepper.steps, (std::vector<int64_t>{2, 3}));
}

TEST(RoutineRunnerTest, RoutineEndsWithItsOwnerWithoutResuming) {
    Fixture f;
    auto token = std::make_shared<int>(7);
    RoutineHandle handle = StartRoutine(f.stepper, f.stepper.HoldsToken(token));
    EXPECT_EQ(token.use_count(), 2);
    // The stepper is gone once this takes effect, so the checks below use only the handle and the
    // token. The 100 s wait cannot have run out, so a released token means the frame was
    // destroyed, not finished.
    f.host.GetScene().Destroy(f.stepper.GetGameObject());
    f.host.Step(2);
    EXPECT_FALSE(f.host.GetEngine().Routines().IsRunning(handle));
    EXPECT_EQ(token.use_count(), 1) << "the coroutine frame was destroyed";
}

TEST(RoutineRunnerTest, DeactivatingTheOwnerEndsItsRoutines) {
    Fixture f;
    // Ten frames outlast the single step below, so the routine cannot have ended by itself.
    RoutineHandle handle = StartRoutine(f.stepper, f.stepper.NextFrames(10));
    f.stepper.GetGameObject().SetActive(false);
    f.host.Step();
    EXPECT_FALSE(f.host.GetEngine().Routines().IsRunning(handle));
}

TEST(RoutineRunnerTest, StopByHandleAndStopItself) {
    Fixture f;
    RoutineHandle a = StartRoutine(f.stepper, f.stepper.NextFrames(5));
    StopRoutine(a);
    f.host.Step(3);
    EXPECT_EQ(f.stepper.steps.size(), 1u);
    EXPECT_EQ(f.host.GetEngine().Routines().RunningCount(), 0u);

    f.stepper.steps.clear();
    f.stepper.self = StartRoutine(f.stepper, f.stepper.StopsItself());
    f.host.Step(3);
    // One note before the first wait and one straight after StopRoutine; a third would mean the
    // routine was resumed after its stop.
    EXPECT_EQ(f.stepper.steps.size(), 2u);
    EXPECT_FALSE(f.host.GetEngine().Routines().IsRunning(f.stepper.self));
}

TEST(RoutineRunnerTest, FailingRoutineIsLoggedAndEnded) {
    Fixture f;
    LogCapture log;
    RoutineHandle handle = StartRoutine(f.stepper, f.stepper.Fails());
    f.host.Step(2);
    EXPECT_FALSE(f.host.GetEngine().Routines().IsRunning(handle));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "a routine failed and was ended: bad step"));
}

} // namespace
} // namespace engine
