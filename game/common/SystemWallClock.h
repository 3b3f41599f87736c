#pragma once
// The real wall clock (std::chrono::system_clock), installed by the game's host as the
// WallClock service. The only place in the game that reads the system clock.

#include "game/common/WallClock.h"

namespace game {

class SystemWallClock final : public WallClock {
public:
    int64_t UtcTicks() const override;
};

} // namespace game
