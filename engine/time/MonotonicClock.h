#pragma once
// The machine's monotonic time (std::chrono::steady_clock) since the clock was made, read
// whenever asked. Unlike the frame clocks it moves between frames and whatever the host's
// step is: it is for deadlines that must hold in real elapsed time however the frames are
// clocked (a network transfer's stall limit, a headless run stepping simulated time far
// faster than the wall clock), never for game logic. FrameDelta is 0: it has no frames.
// Any thread.

#include "engine/time/Clock.h"

#include <chrono>

namespace engine {

class MonotonicClock final : public Clock {
public:
    MonotonicClock() : start_(std::chrono::steady_clock::now()) {}

    Nanos Now() const override {
        return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - start_).count();
    }
    Nanos FrameDelta() const override { return 0; }

private:
    std::chrono::steady_clock::time_point start_;
};

} // namespace engine
