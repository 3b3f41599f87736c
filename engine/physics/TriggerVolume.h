#pragma once
// A trigger volume placed in the world for one physics step: an axis-aligned box (centre and
// half extents) or a sphere (centre and radius), in world units. Colliders make theirs from
// their object's transform each step; the contact test is the overlap of two volumes, with
// touching surfaces counting as contact.

#include "engine/core/Vector3.h"

namespace engine {

struct TriggerVolume {
    enum class Kind { Box, Sphere };

    Kind kind = Kind::Box;
    Vector3 center;      // world
    Vector3 halfExtents; // world, Box only (each >= 0)
    float radius = 0;    // world, Sphere only (>= 0)

    static TriggerVolume Box(Vector3 center, Vector3 halfExtents) { return {Kind::Box, center, halfExtents, 0}; }
    static TriggerVolume Sphere(Vector3 center, float radius) { return {Kind::Sphere, center, {}, radius}; }

    static bool Overlaps(const TriggerVolume& a, const TriggerVolume& b);
};

} // namespace engine
