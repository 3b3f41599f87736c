#pragma once
// A wall clock that stands still until told otherwise: tests and headless runs install it as
// the WallClock service and move it by hand.

#include "game/common/WallClock.h"

#include "engine/core/Assert.h"

namespace game {

class FixedWallClock final : public WallClock {
public:
    explicit FixedWallClock(int64_t utcTicks = DateTime::UnixEpochTicks) : utcTicks_(utcTicks) {}

    int64_t UtcTicks() const override { return utcTicks_; }

    void SetUtcTicks(int64_t utcTicks) { utcTicks_ = utcTicks; }
    // Sets the clock to the moment that reads `local` under the current time-zone rules.
    void SetLocal(DateTime local) {
        std::optional<int64_t> utc = local.ToUtcTicks();
        BR_ASSERT(utc.has_value(), "FixedWallClock::SetLocal: no UTC moment for that local time");
        utcTicks_ = *utc;
    }
    void AdvanceSeconds(int64_t seconds) { utcTicks_ += seconds * DateTime::TicksPerSecond; }

private:
    int64_t utcTicks_;
};

} // namespace game
