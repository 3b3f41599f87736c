#pragma once
// Clocks of the engine. Time is counted in integer nanoseconds so that sums of frame steps
// never drift (a 0.5 s wait made of 30 steps of 1/60 s ends exactly on the 30th frame);
// floats in seconds are derived for reading.
//
// Reading a clock never changes it: only the host advances time, once per frame, before any
// component runs. Every reader in one frame sees the same time.

#include <cstdint>

namespace engine {

using Nanos = int64_t;

constexpr Nanos kNanosPerSecond = 1'000'000'000;

// Durations given in seconds are rounded to whole microseconds, so that a float such as 0.1f
// (0.10000000149 s) lands on the frame boundary it means instead of a frame late.
constexpr Nanos SecondsToNanos(double seconds) {
    return static_cast<Nanos>(seconds * 1e6 + (seconds >= 0 ? 0.5 : -0.5)) * 1000;
}
constexpr double NanosToSeconds(Nanos nanos) {
    return static_cast<double>(nanos) / static_cast<double>(kNanosPerSecond);
}

// A clock that only changes between frames.
class Clock {
public:
    virtual ~Clock() = default;
    virtual Nanos Now() const = 0;        // since the clock started
    virtual Nanos FrameDelta() const = 0; // advance of the last frame

    double Seconds() const { return NanosToSeconds(Now()); }
    float DeltaSeconds() const { return static_cast<float>(NanosToSeconds(FrameDelta())); }
};

// A clock advanced by hand: the host's real-time clock in headless runs, and any clock a
// test wants to drive.
class ManualClock final : public Clock {
public:
    Nanos Now() const override { return now_; }
    Nanos FrameDelta() const override { return delta_; }

    void Advance(Nanos delta) {
        delta_ = delta;
        now_ += delta;
    }

private:
    Nanos now_ = 0;
    Nanos delta_ = 0;
};

} // namespace engine
