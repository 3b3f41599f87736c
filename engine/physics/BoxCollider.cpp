#include "engine/physics/BoxCollider.h"

#include <cmath>

namespace engine {

TriggerVolume BoxCollider::WorldVolume() const {
    Placement p = ReadPlacement();
    const Vector3 half = Vector3::Scale(p.scale, size_) * 0.5f;
    // The rotation as a matrix, once: each turned local axis contributes its projection onto
    // each world axis to the half extents of the enclosing axis-aligned box.
    const Quaternion& q = p.rotation;
    const float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    const float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    const float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    const float m[3][3] = {{1 - 2 * (yy + zz), 2 * (xy - wz), 2 * (xz + wy)},
                           {2 * (xy + wz), 1 - 2 * (xx + zz), 2 * (yz - wx)},
                           {2 * (xz - wy), 2 * (yz + wx), 1 - 2 * (xx + yy)}};
    Vector3 extents;
    Vector3 center = p.position;
    const Vector3 offset = Vector3::Scale(p.scale, Center());
    for (int row = 0; row < 3; ++row) {
        extents[row] = std::abs(m[row][0] * half.x) + std::abs(m[row][1] * half.y) + std::abs(m[row][2] * half.z);
        center[row] += m[row][0] * offset.x + m[row][1] * offset.y + m[row][2] * offset.z;
    }
    return TriggerVolume::Box(center, extents);
}

} // namespace engine
