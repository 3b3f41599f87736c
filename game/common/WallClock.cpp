#include "game/common/WallClock.h"

#include "engine/core/Assert.h"

#include <optional>

namespace game {

DateTime WallClock::Now() const {
    std::optional<DateTime> now = DateTime::FromUtcTicks(UtcTicks());
    BR_ASSERT(now.has_value(), "the wall clock reads a moment outside years 1 to 9999");
    return *now;
}

int64_t WallClock::UnixSeconds() const {
    const int64_t sinceEpoch = UtcTicks() - DateTime::UnixEpochTicks;
    const int64_t seconds = sinceEpoch / DateTime::TicksPerSecond;
    return sinceEpoch % DateTime::TicksPerSecond < 0 ? seconds - 1 : seconds;
}

} // namespace game
