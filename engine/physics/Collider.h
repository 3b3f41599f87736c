#pragma once
// Base of the trigger volumes (BoxCollider, SphereCollider). Colliders never push anything:
// they only report contacts. While a collider is enabled on an active object it is listed in
// the PhysicsWorld, which tests it once per frame; deactivating the object or disabling the
// collider takes it out and ends its contacts (coming back while still overlapping is a new
// contact). Each new contact calls OnTriggerEnter(other) on the enabled components of both
// objects (PhysicsWorld.h says in which order and what "new" means).
//
// Sensors. Plain colliders are only tested against sensors, never against each other: the 300
// arrows of a level are plain, the hero's contact volume is a sensor, so a step costs one
// test per arrow. Two sensors are tested against each other too. Main thread only.

#include "engine/core/Component.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"
#include "engine/physics/TriggerVolume.h"

namespace engine {

class PhysicsWorld;

class Collider : public Component {
public:
    ~Collider() override;

    // Centre of the volume in the object's local space (scaled and turned with the object).
    Vector3 Center() const { return center_; }
    void SetCenter(Vector3 center) { center_ = center; }

    bool IsSensor() const { return sensor_; }
    void SetSensor(bool sensor) { sensor_ = sensor; }

    // The volume where the object stands now, in world units.
    virtual TriggerVolume WorldVolume() const = 0;

    void OnEnable() override;
    void OnDisable() override;

protected:
    // The object's world placement, read once for a volume.
    struct Placement {
        Vector3 position;
        Quaternion rotation;
        Vector3 scale;
        Vector3 LocalToWorld(Vector3 local) const { return position + rotation * Vector3::Scale(scale, local); }
    };
    Placement ReadPlacement() const;

private:
    friend class PhysicsWorld;

    Vector3 center_;
    bool sensor_ = false;
    PhysicsWorld* world_ = nullptr; // the world this collider is listed in, while enabled
};

} // namespace engine
