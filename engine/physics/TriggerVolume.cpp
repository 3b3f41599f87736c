/*
 * Tests two volumes for overlap by picking the routine for their kinds; the sphere tests compare
 * squared distances and so need no square root.
 */
#include "engine/physics/TriggerVolume.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

bool BoxBox(const TriggerVolume& a, const TriggerVolume& b) {
    // One separated axis rules out contact: centres 3 apart with half extents 1 and 1.5 give 3 >
    // 2.5.
    for (int axis = 0; axis < 3; ++axis)
        if (std::abs(a.center[axis] - b.center[axis]) > a.halfExtents[axis] + b.halfExtents[axis]) return false;
    return true;
}

bool SphereSphere(const TriggerVolume& a, const TriggerVolume& b) {
    float reach = a.radius + b.radius;
    return (a.center - b.center).SqrMagnitude() <= reach * reach;
}

// The sphere touches the box when the box's point nearest to its centre is within its radius.
bool SphereBox(const TriggerVolume& sphere, const TriggerVolume& box) {
    Vector3 nearest;
    // A centre inside the box is its own nearest point, so the distance is 0.
    for (int axis = 0; axis < 3; ++axis)
        nearest[axis] = std::clamp(sphere.center[axis], box.center[axis] - box.halfExtents[axis],
                                   box.center[axis] + box.halfExtents[axis]);
    return (nearest - sphere.center).SqrMagnitude() <= sphere.radius * sphere.radius;
}

} // namespace

bool TriggerVolume::Overlaps(const TriggerVolume& a, const TriggerVolume& b) {
    if (a.kind == Kind::Box && b.kind == Kind::Box) return BoxBox(a, b);
    if (a.kind == Kind::Sphere && b.kind == Kind::Sphere) return SphereSphere(a, b);
    // Only mixed pairs get here; the sphere goes first.
    return a.kind == Kind::Sphere ? SphereBox(a, b) : SphereBox(b, a);
}

} // namespace engine
