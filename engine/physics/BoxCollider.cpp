#include "engine/physics/BoxCollider.h"

#include <cmath>

namespace engine {

TriggerVolume BoxCollider::WorldVolume() const {
    Placement p = ReadPlacement();
    Vector3 half = Vector3::Scale(p.scale, size_) * 0.5f;
    half = {std::abs(half.x), std::abs(half.y), std::abs(half.z)};
    // Half extents of the enclosing axis-aligned box: each turned local axis contributes its
    // projection onto each world axis.
    Vector3 ax = p.rotation * Vector3{half.x, 0, 0};
    Vector3 ay = p.rotation * Vector3{0, half.y, 0};
    Vector3 az = p.rotation * Vector3{0, 0, half.z};
    Vector3 extents{std::abs(ax.x) + std::abs(ay.x) + std::abs(az.x), std::abs(ax.y) + std::abs(ay.y) + std::abs(az.y),
                    std::abs(ax.z) + std::abs(ay.z) + std::abs(az.z)};
    return TriggerVolume::Box(p.LocalToWorld(Center()), extents);
}

} // namespace engine
