/*
 * Switches a component on or off, involving the scene only if it has been awoken on an active
 * object; otherwise just the flag changes.
 */
#include "engine/core/Component.h"

#include "engine/core/Scene.h"

namespace engine {

Transform& Component::GetTransform() const { return gameObject_->GetTransform(); }

bool Component::IsActiveAndEnabled() const { return enabled_ && gameObject_->ActiveInHierarchy(); }

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    if (!gameObject_->ActiveInHierarchy() || !awoken_) {
        enabled_ = enabled;
        return;
    }
    Scene& scene = gameObject_->GetScene();
    if (enabled) {
        enabled_ = true;
        scene.Activate(*this);
    } else {
        // The flag is cleared afterwards, so the component still counts as enabled while
        // Deactivate runs.
        scene.Deactivate(*this);
        enabled_ = false;
    }
}

} // namespace engine
