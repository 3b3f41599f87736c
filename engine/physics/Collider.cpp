/*
 * Joins the physics world installed at enable time and later leaves through the stored pointer, so
 * disabling or destroying an unlisted collider does nothing.
 */
#include "engine/physics/Collider.h"

#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

Collider::~Collider() {
    if (world_) world_->Remove(*this);
}

void Collider::OnEnable() {
    if (PhysicsWorld* world = Service<PhysicsWorld>::TryGet()) world->Add(*this);
}

void Collider::OnDisable() {
    if (world_) world_->Remove(*this);
}

Collider::Placement Collider::ReadPlacement() const {
    const Transform& t = GetTransform();
    return {t.Position(), t.Rotation(), t.LossyScale()};
}

} // namespace engine
