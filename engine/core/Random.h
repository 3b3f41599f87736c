#pragma once
// The engine's random generator: one process-wide, seedable stream (xoshiro128**), so a run
// with a given seed draws the same values on every machine. Hosts seed it at start: the
// desktop host from the system's entropy, so every run and installation draws its own values
// (the daily song list, the wheel); the headless host with its explicit seed, so tools and
// tests repeat. Tests seed it for repeatable draws. Main thread only.

#include "engine/core/Vector2.h"

#include <cstdint>

namespace engine {

class Random {
public:
    static void Seed(uint32_t seed);
    // Seeds from the operating system's entropy source (std::random_device, getrandom on
    // Linux) and returns the seed taken.
    static uint32_t SeedFromEntropy();

    // Integer in [minInclusive, maxExclusive); returns minInclusive when the range is empty.
    static int Range(int minInclusive, int maxExclusive);
    // Float in [minInclusive, maxInclusive].
    static float Range(float minInclusive, float maxInclusive);
    // Float in [0, 1].
    static float Value();
    // A point inside the unit circle, uniformly distributed over its area.
    static Vector2 InsideUnitCircle();

    static uint32_t NextBits();
};

} // namespace engine
