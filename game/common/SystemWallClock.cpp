/*
 * Turns the system clock's time since the Unix epoch into whole ticks, rounded down, and shifts
 * them by DateTime::UnixEpochTicks.
 */
#include "game/common/SystemWallClock.h"

#include <chrono>

namespace game {

int64_t SystemWallClock::UtcTicks() const {
    using Ticks = std::chrono::duration<int64_t, std::ratio<1, DateTime::TicksPerSecond>>;
    const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    return std::chrono::floor<Ticks>(sinceEpoch).count() + DateTime::UnixEpochTicks;
}

} // namespace game
