#pragma once
// The device's wall clock: the current moment, read when asked. Game code never reads the
// system clock itself; it asks this service, which the host installs for its lifetime
// (engine::ServiceScope<WallClock>, reached through engine::Service<WallClock>):
// SystemWallClock in the game, FixedWallClock in tests and headless runs. Unlike the frame
// clocks it is not advanced per frame; it answers for real dates (reward days, wheel spins).
// Main thread only.

#include "game/common/DateTime.h"

#include <cstdint>

namespace game {

class WallClock {
public:
    virtual ~WallClock() = default;

    // The current moment in UTC ticks (100 ns since 0001-01-01 00:00:00 UTC).
    virtual int64_t UtcTicks() const = 0;

    // The current local date-time, with the time-zone rules in force now. A clock beyond what
    // a date-time holds (years 1 to 9999, or the C library's range) reads as the nearer end.
    DateTime Now() const;
    // Whole seconds since 1970-01-01 00:00:00 UTC, rounded down.
    int64_t UnixSeconds() const;
};

} // namespace game
