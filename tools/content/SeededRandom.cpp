/*
 * Steps a 64-bit counter and scrambles it into one draw. The other draws all go through Next, so
 * one extra or reordered call changes every later value of that stream.
 */
#include "tools/content/SeededRandom.h"

#include "engine/core/Assert.h"

namespace content {
namespace {

// FNV-1a, so a stream name becomes a fixed 64-bit salt.
std::uint64_t HashName(std::string_view name) {
    std::uint64_t hash = 1469598103934665603ull;
    for (char c : name) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    return hash;
}

} // namespace

SeededRandom::SeededRandom(std::uint64_t seed, std::string_view stream) : state_(seed ^ HashName(stream)) {}

std::uint64_t SeededRandom::Next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// Keeps the top 53 bits, as many as a double holds exactly, so the largest result is 1 - 2^-53.
double SeededRandom::Unit() { return static_cast<double>(Next() >> 11) * 0x1.0p-53; }

int SeededRandom::Range(int low, int high) {
    BR_ASSERT(low <= high, "empty random range");
    std::uint64_t span = static_cast<std::uint64_t>(high - low) + 1;
    return low + static_cast<int>(Next() % span);
}

bool SeededRandom::Chance(double probability) { return Unit() < probability; }

int SeededRandom::Weighted(std::span<const double> weights) {
    double total = 0.0;
    for (double w : weights) total += w;
    if (total <= 0.0) return -1;
    // With weights 1, 0, 3 and a pick of 2.5, index 0 leaves 1.5, index 1 is skipped and index 2
    // is returned.
    double pick = Unit() * total;
    int last = -1;
    for (size_t i = 0; i < weights.size(); ++i) {
        if (weights[i] <= 0.0) continue;
        last = static_cast<int>(i);
        if (pick < weights[i]) return last;
        pick -= weights[i];
    }
    return last;
}

} // namespace content
