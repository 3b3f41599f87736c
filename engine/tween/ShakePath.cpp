/*
 * Moves an offset in straight lines between pseudo-random waypoints. Configure comes before Begin,
 * which derives the slice count from the vibrato; Offset then finds the slice and asks Waypoint
 * for its ends. Each direction depends on the draws before it, so the chain is walked in index
 * order.
 */
#include "engine/tween/ShakePath.h"

#include "engine/core/Quaternion.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {
namespace {

uint32_t NextBits(uint32_t& state) {
    uint32_t z = (state += 0x9E3779B9u);
    z = (z ^ (z >> 16)) * 0x85EBCA6Bu;
    z = (z ^ (z >> 13)) * 0xC2B2AE35u;
    return z ^ (z >> 16);
}

// Keeps 24 bits, which a float holds exactly, so the result stays below 1.
float Unit(uint32_t& state) { return static_cast<float>(NextBits(state) >> 8) / static_cast<float>(1u << 24); }

Vector3 RandomDirection(uint32_t& state) {
    float z = 2 * Unit(state) - 1;
    float angle = 2 * std::numbers::pi_v<float> * Unit(state);
    float r = std::sqrt(std::max(0.0f, 1 - z * z));
    return {r * std::cos(angle), r * std::sin(angle), z};
}

Vector3 PerpendicularTo(Vector3 direction, uint32_t& state) {
    Vector3 axis = Vector3::Cross(direction, RandomDirection(state));
    // A draw nearly parallel to the direction gives a cross product too short to normalize, so
    // fixed axes stand in.
    if (axis.SqrMagnitude() < 1e-6f) axis = Vector3::Cross(direction, Vector3::Right());
    if (axis.SqrMagnitude() < 1e-6f) axis = Vector3::Cross(direction, Vector3::Up());
    return axis.Normalized();
}

} // namespace

void ShakePath::Configure(Vector3 strength, int vibrato, float randomnessDegrees, bool fadeOut) {
    strength_ = strength;
    vibrato_ = std::max(1, vibrato);
    randomness_ = std::clamp(randomnessDegrees, 0.0f, 180.0f);
    fadeOut_ = fadeOut;
}

void ShakePath::Begin(uint32_t seed, float durationSeconds) {
    seed_ = seed;
    // Vibrato 10 over 0.5 s gives 5 slices, so waypoints 1 to 4 leave the start point. The minimum
    // of 2 keeps one such waypoint.
    segments_ = std::max(2, static_cast<int>(std::lround(static_cast<double>(durationSeconds) * vibrato_)));
    chainState_ = seed_;
    chainIndex_ = 0;
    cachedSegment_ = -1;
}

void ShakePath::AdvanceChain() {
    if (chainIndex_ == 0) {
        chainDirection_ = RandomDirection(chainState_);
    } else {
        float turn = (2 * Unit(chainState_) - 1) * randomness_;
        Vector3 axis = PerpendicularTo(chainDirection_, chainState_);
        chainDirection_ = (Quaternion::AngleAxis(turn, axis) * -chainDirection_).Normalized();
    }
    ++chainIndex_;
}

Vector3 ShakePath::Waypoint(int index) {
    if (index <= 0 || index >= segments_) return Vector3::Zero();
    if (index < chainIndex_) { // going back: replay the chain from its seed
        chainState_ = seed_;
        chainIndex_ = 0;
    }
    while (chainIndex_ < index) AdvanceChain();
    // With 5 slices, waypoint 1 is scaled by 0.8 and waypoint 4 by 0.2.
    float size = fadeOut_ ? 1 - static_cast<float>(index) / static_cast<float>(segments_) : 1;
    return Vector3::Scale(chainDirection_, strength_) * size;
}

Vector3 ShakePath::Offset(float progress) {
    if (!(progress > 0) || progress >= 1) return Vector3::Zero();
    float scaled = progress * static_cast<float>(segments_);
    // The product can round up to segments_ when progress is just below 1.
    int segment = std::min(static_cast<int>(scaled), segments_ - 1);
    if (segment != cachedSegment_) {
        // The near end is fetched before the far one, since the reverse order would replay the
        // chain.
        segmentFrom_ = cachedSegment_ >= 0 && segment == cachedSegment_ + 1 ? segmentTo_ : Waypoint(segment);
        segmentTo_ = Waypoint(segment + 1);
        cachedSegment_ = segment;
    }
    return Vector3::Lerp(segmentFrom_, segmentTo_, scaled - static_cast<float>(segment));
}

} // namespace engine
