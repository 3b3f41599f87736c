#pragma once
// The path of a position shake: a chain of waypoints around the start point (offsets in world
// units), each one pointing roughly away from the last (turned by up to `randomness` degrees
// from the opposite direction), visited in equal slices of the shake's progress. The first and
// the last waypoint are the start point itself, so a shake always ends exactly where it began.
// With fadeOut the waypoints shrink linearly to nothing.
//
// The chain comes from a private generator seeded once per run of the shake (the tween draws
// the seed from engine::Random), so a seeded run repeats exactly, and going back along the path
// (rewinds, yoyo loops) replays the same waypoints. Main thread only, like the tween that owns it.

#include "engine/core/Vector3.h"

#include <cstdint>

namespace engine {

class ShakePath {
public:
    void Configure(Vector3 strength, int vibrato, float randomnessDegrees, bool fadeOut);
    // Starts a run of `durationSeconds`: vibrato × duration waypoint slices, at least 2.
    void Begin(uint32_t seed, float durationSeconds);
    // Offset from the start point at progress 0..1; zero at both ends.
    Vector3 Offset(float progress);

private:
    Vector3 Waypoint(int index);
    void AdvanceChain();

    Vector3 strength_ = Vector3::One();
    int vibrato_ = 10;
    float randomness_ = 90;
    bool fadeOut_ = true;

    uint32_t seed_ = 0;
    int segments_ = 2;
    // Direction chain: chainDirection_ is the direction of waypoint chainIndex_ (0: none yet).
    uint32_t chainState_ = 0;
    int chainIndex_ = 0;
    Vector3 chainDirection_;
    // The slice being travelled, from waypoint cachedSegment_ to the next.
    int cachedSegment_ = -1;
    Vector3 segmentFrom_;
    Vector3 segmentTo_;
};

} // namespace engine
