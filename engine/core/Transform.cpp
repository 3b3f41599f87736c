/*
 * World position, rotation and scale are computed by recursing up the parents, and setting a world
 * value converts it back to a local one. Nothing is cached, so a change to a parent shows in its
 * descendants at the next read. The tree is linked both ways, and parent_ and the parent's
 * children_ must change together.
 */
#include "engine/core/Transform.h"

#include "engine/core/GameObject.h"

#include <algorithm>

namespace engine {

Transform::~Transform() {
    if (parent_) std::erase(parent_->children_, this);
    // Children become roots and keep their local values. Clearing the pointer keeps their own
    // destructors from reaching into this one.
    for (Transform* child : children_) child->parent_ = nullptr;
}

Vector3 Transform::Position() const { return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_; }

void Transform::SetPosition(Vector3 world) { localPosition_ = parent_ ? parent_->InverseTransformPoint(world) : world; }

Quaternion Transform::Rotation() const { return parent_ ? parent_->Rotation() * localRotation_ : localRotation_; }

void Transform::SetRotation(Quaternion world) {
    localRotation_ = parent_ ? (parent_->Rotation().Inverse() * world).Normalized() : world;
}

Vector3 Transform::LossyScale() const {
    return parent_ ? Vector3::Scale(parent_->LossyScale(), localScale_) : localScale_;
}

Vector3 Transform::TransformPoint(Vector3 local) const {
    return Position() + Rotation() * Vector3::Scale(LossyScale(), local);
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    // Undoes TransformPoint in reverse order: move, turn, then scale. With position (10, 0, 0), no
    // turn and scale 2, world (12, 0, 0) gives local (1, 0, 0).
    Vector3 d = Rotation().Inverse() * (world - Position());
    Vector3 s = LossyScale();
    // An axis scaled to 0 has no inverse, so its coordinate becomes 0 instead of infinity.
    auto safe = [](float v, float by) { return by != 0 ? v / by : 0.0f; };
    return {safe(d.x, s.x), safe(d.y, s.y), safe(d.z, s.z)};
}

void Transform::SetParent(Transform* parent, bool keepWorld) {
    BR_ASSERT(parent != this && !(parent && parent->IsChildOf(*this)), "a transform cannot be its own ancestor");
    if (parent == parent_) return;
    // World values are read before the links change, while the old chain still yields them; the
    // setters below then convert them against the new parent.
    Vector3 worldPosition = Position();
    Quaternion worldRotation = Rotation();
    Vector3 worldScale = LossyScale();
    if (parent_) std::erase(parent_->children_, this);
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    if (keepWorld) {
        SetPosition(worldPosition);
        SetRotation(worldRotation);
        Vector3 ps = parent_ ? parent_->LossyScale() : Vector3::One();
        auto safe = [](float v, float by) { return by != 0 ? v / by : 0.0f; };
        localScale_ = {safe(worldScale.x, ps.x), safe(worldScale.y, ps.y), safe(worldScale.z, ps.z)};
    }
    owner_->OnParentChanged();
}

Transform& Transform::Root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

// A transform counts as a child of itself. SetParent relies on this walk to detect cycles, which
// would make the walks up the parents endless.
bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &ancestor) return true;
    return false;
}

Transform* Transform::Find(std::string_view childName) const {
    for (Transform* child : children_)
        if (child->GetGameObject().Name() == childName) return child;
    return nullptr;
}

} // namespace engine
