/*
 * One shared four-word state feeds every draw through NextBits, so an added, removed or reordered
 * draw shifts all later values of a seeded run. Seed replaces the whole state; until it is called,
 * the fixed starting words make each run draw the same sequence.
 */
#include "engine/core/Random.h"

#include <cmath>
#include <numbers>
#include <random>

namespace engine {
namespace {

struct State {
    uint32_t s[4] = {0x9E3779B9u, 0x243F6A88u, 0xB7E15162u, 0x85A308D3u};
};

State& Generator() {
    static State state;
    return state;
}

uint32_t Rotl(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

uint32_t SplitMix(uint32_t& x) {
    uint32_t z = (x += 0x9E3779B9u);
    z = (z ^ (z >> 16)) * 0x85EBCA6Bu;
    z = (z ^ (z >> 13)) * 0xC2B2AE35u;
    return z ^ (z >> 16);
}

} // namespace

void Random::Seed(uint32_t seed) {
    State& g = Generator();
    // SplitMix advances seed on each call, so the words differ. Its mixing is one-to-one, so at
    // most one word is zero and the state never becomes all zero, where the generator would be
    // stuck.
    for (uint32_t& word : g.s) word = SplitMix(seed);
}

uint32_t Random::SeedFromEntropy() {
    const uint32_t seed = std::random_device{}();
    Seed(seed);
    return seed;
}

uint32_t Random::NextBits() {
    uint32_t* s = Generator().s;
    uint32_t result = Rotl(s[1] * 5, 7) * 9;
    uint32_t t = s[1] << 9;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = Rotl(s[3], 11);
    return result;
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // Widened before subtracting, since the span of two ints can exceed an int. With span 6, the
    // bits 0x80000000 give offset 3.
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    // Multiply-shift maps 32 random bits onto the span without modulo bias worth noticing.
    uint64_t offset = (static_cast<uint64_t>(NextBits()) * span) >> 32;
    return static_cast<int>(minInclusive + static_cast<int64_t>(offset));
}

// The top 24 bits fit a float exactly, and dividing by the largest such value lets the result
// reach 1.
float Random::Value() { return static_cast<float>(NextBits() >> 8) / static_cast<float>((1u << 24) - 1); }

float Random::Range(float minInclusive, float maxInclusive) {
    return minInclusive + (maxInclusive - minInclusive) * Value();
}

Vector2 Random::InsideUnitCircle() {
    // Area grows with the square of the radius; without the root, points would crowd the centre.
    float radius = std::sqrt(Value());
    float angle = Value() * 2.0f * std::numbers::pi_v<float>;
    return {radius * std::cos(angle), radius * std::sin(angle)};
}

} // namespace engine
