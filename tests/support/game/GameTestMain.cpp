// The main of every game test binary. Game code asks the wall-clock service for dates and
// never reads the system clock; the hosts install one, and so does this main: a clock that
// stands at the Unix epoch, for the tests that never think about dates (a level, the menu).
// Tests of the daily features install their own clock over it.
#include "game/common/FixedWallClock.h"

#include "engine/core/Service.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    game::FixedWallClock clock;
    engine::ServiceScope<game::WallClock> scope(clock);
    return RUN_ALL_TESTS();
}
