#pragma once
// Deterministic random numbers for content generation (SplitMix64). The same seed gives the
// same sequence on every machine and standard library, which the standard distributions do not
// promise, so generated charts and music only change when their source changes.

#include <cstdint>
#include <span>
#include <string_view>

namespace content {

class SeededRandom {
public:
    // One song seed feeds several independent streams (chart, music, ...) so that changing how
    // one of them draws never changes the others.
    SeededRandom(std::uint64_t seed, std::string_view stream);

    std::uint64_t Next();
    // Uniform in [0, 1).
    double Unit();
    // Uniform integer in [low, high], both inclusive; low <= high.
    int Range(int low, int high);
    bool Chance(double probability);
    // Index drawn with the given non-negative weights; -1 when every weight is zero.
    int Weighted(std::span<const double> weights);

private:
    std::uint64_t state_;
};

} // namespace content
