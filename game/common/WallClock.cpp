#include "game/common/WallClock.h"

#include <optional>

namespace game {

DateTime WallClock::Now() const {
    const int64_t utc = UtcTicks();
    if (std::optional<DateTime> now = DateTime::FromUtcTicks(utc)) return *now;
    // A device clock outside the years a date-time holds (or that the C library can convert)
    // stands at the nearer end: the game goes on, with no reward ever due twice.
    return DateTime(utc < DateTime::UnixEpochTicks ? 0 : DateTime::MaxTicks);
}

int64_t WallClock::UnixSeconds() const {
    const int64_t sinceEpoch = UtcTicks() - DateTime::UnixEpochTicks;
    const int64_t seconds = sinceEpoch / DateTime::TicksPerSecond;
    return sinceEpoch % DateTime::TicksPerSecond < 0 ? seconds - 1 : seconds;
}

} // namespace game
