#pragma once
// A sphere trigger volume: Center() in the object's local space and Radius() in local units,
// scaled by the largest axis of the object's world scale (a squashed object keeps a round
// volume that encloses it). Main thread only.

#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider final : public Collider {
public:
    SphereCollider() = default;
    explicit SphereCollider(float radius, Vector3 center = {}) : radius_(radius) { SetCenter(center); }

    float Radius() const { return radius_; }

    TriggerVolume WorldVolume() const override;

private:
    float radius_ = 0.5f;
};

} // namespace engine
