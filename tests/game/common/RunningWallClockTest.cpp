/*
 * Checks that a RunningWallClock begins at the UTC ticks it is given and then advances with the
 * engine clock it is handed, here a ManualClock the test moves itself.
 */
#include "game/common/RunningWallClock.h"

#include "DateTimePrint.h"
#include "TimeZoneScope.h"

#include <gtest/gtest.h>

namespace game {
namespace {

TEST(RunningWallClockTest, StartsAtItsMomentAndRunsOnWithItsClock) {
    TimeZoneScope zone(kTokyo);
    engine::ManualClock frames;
    frames.Advance(engine::SecondsToNanos(42)); // the host ran a while before the clock was made
    const int64_t start = *DateTime::FromParts(2026, 12, 24, 23, 59, 30).ToUtcTicks();
    RunningWallClock clock(start, frames);
    EXPECT_EQ(clock.UtcTicks(), start);
    EXPECT_EQ(clock.Now(), DateTime::FromParts(2026, 12, 24, 23, 59, 30));

    frames.Advance(engine::kNanosPerSecond / 60);
    EXPECT_EQ(clock.UtcTicks(), start + DateTime::TicksPerSecond / 60);
    // 23:59:30 plus 1/60 s plus 30 s is just past 00:00:00, so the local date becomes the 25th.
    frames.Advance(engine::SecondsToNanos(30));
    EXPECT_EQ(clock.Now().Date(), DateTime::FromParts(2026, 12, 25)) << "midnight passes as the frames run";
}

} // namespace
} // namespace game
