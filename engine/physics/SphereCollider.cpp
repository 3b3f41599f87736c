/*
 * Builds the world sphere from one placement reading; absolute values keep mirrored scales and
 * negative radii from shrinking it below zero.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

namespace engine {

TriggerVolume SphereCollider::WorldVolume() const {
    Placement p = ReadPlacement();
    float scale = std::max({std::abs(p.scale.x), std::abs(p.scale.y), std::abs(p.scale.z)});
    return TriggerVolume::Sphere(p.LocalToWorld(Center()), std::abs(radius_) * scale);
}

} // namespace engine
