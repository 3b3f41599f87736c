#pragma once
// A wall clock that starts at a chosen moment and then advances with an engine clock: the
// host's real-time clock, so it follows real time in the desktop game and the simulated time
// of a headless run. Installed as the WallClock service for `--now`, so the daily features
// (reward days, wheel spins, the "New Hot" list) can be played at any date. The engine clock
// must outlive it. Main thread only.

#include "game/common/WallClock.h"

#include "engine/time/Clock.h"

namespace game {

class RunningWallClock final : public WallClock {
public:
    // `startUtcTicks` is the moment the clock reads now, while `clock` reads what it reads now.
    RunningWallClock(int64_t startUtcTicks, const engine::Clock& clock);

    int64_t UtcTicks() const override;

private:
    int64_t startUtcTicks_;
    const engine::Clock& clock_;
    engine::Nanos clockAtStart_;
};

} // namespace game
