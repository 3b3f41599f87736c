/*
 * Drives a headless host frame by frame and checks what one frame shows of its clocks and of
 * queued input. Step moves both on: real time by a sixtieth of a second, game time by that scaled,
 * and input events by turning the queue into this frame's state.
 */
#include "engine/time/FrameTime.h"
#include "engine/input/Input.h"
#include "engine/platform/HeadlessHost.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(FrameTimeTest, GameTimeScalesRealTimeDoesNot) {
    HeadlessHost host;
    FrameTime& time = host.GetEngine().Time();
    host.Step(60);
    // The first frame has number 0, so 60 steps end on 59 though a full second has passed.
    EXPECT_EQ(time.FrameCount(), 59);
    EXPECT_DOUBLE_EQ(time.RealtimeSinceStartup(), 1.0);
    EXPECT_DOUBLE_EQ(time.TimeSinceStart(), 1.0);
    time.SetTimeScale(0);
    host.Step(30);
    EXPECT_EQ(time.DeltaTime(), 0.0f);
    EXPECT_DOUBLE_EQ(time.TimeSinceStart(), 1.0);
    EXPECT_DOUBLE_EQ(time.RealtimeSinceStartup(), 1.5);
    time.SetTimeScale(0.5f);
    host.Step(60);
    EXPECT_NEAR(time.TimeSinceStart(), 1.5, 1e-6); // half steps round to whole nanoseconds
}

TEST(FrameTimeTest, FixedStepsNeverDrift) {
    HeadlessHost host;
    host.Step(6000);
    // A sixtieth is not a whole number of nanoseconds: adding 16,666,667 each step would end 2,000
    // ns late.
    EXPECT_EQ(host.GetEngine().Time().RealClock().Now(), 100 * kNanosPerSecond);
}

TEST(InputTest, PressAndReleaseInOneFrameAndTap) {
    HeadlessHost host;
    Input& input = host.GetInput();
    input.QueuePointerDown({10, 20});
    input.QueuePointerMove({30, 20});
    input.QueuePointerUp({30, 20});
    input.QueueKeyDown(Key::Space);
    host.Step();
    EXPECT_TRUE(input.PointerWentDown());
    EXPECT_TRUE(input.PointerReleased());
    EXPECT_FALSE(input.PointerHeld());
    EXPECT_EQ(input.PointerPosition(), Vector2(30, 20));
    EXPECT_TRUE(input.KeyWentDown(Key::Space));
    host.Step();
    EXPECT_FALSE(input.PointerWentDown());
    EXPECT_FALSE(input.KeyWentDown(Key::Space));

    // Unlike the queued press above, a tap spans two frames: held in the first, released in the
    // second.
    host.Tap({5, 5});
    host.Step();
    EXPECT_TRUE(input.PointerWentDown());
    EXPECT_TRUE(input.PointerHeld());
    host.Step();
    EXPECT_TRUE(input.PointerReleased());
}

} // namespace
} // namespace engine
