#pragma once
// A box trigger volume: Center() and Size() in the object's local space, scaled by the object's
// world scale. It is tested axis-aligned in world space: a turned box is replaced by the
// axis-aligned box that encloses it, which is exact for quarter turns (the lane angles of the
// arrows) and a little generous in between. Main thread only.

#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider final : public Collider {
public:
    BoxCollider() = default;
    explicit BoxCollider(Vector3 size, Vector3 center = {}) : size_(size) { SetCenter(center); }

    Vector3 Size() const { return size_; }

    TriggerVolume WorldVolume() const override;

private:
    Vector3 size_ = Vector3::One();
};

} // namespace engine
