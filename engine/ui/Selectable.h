#pragma once
// Base of the widgets a tap acts on (Button, Toggle). The EventSystem hands a tap to the
// nearest enabled Selectable at or above the object hit, and it acts only while interactable.
// A Selectable is a hit target over its own rectangle even without an image. Main thread only.

#include "engine/core/Component.h"

namespace engine {

class Selectable : public Component {
public:
    bool Interactable() const { return interactable_; }
    void SetInteractable(bool interactable) {
        if (interactable == interactable_) return;
        interactable_ = interactable;
        OnInteractableChanged();
    }
    // Interactable, enabled and on an active object.
    bool IsInteractable() const { return interactable_ && IsActiveAndEnabled(); }

    // A tap went down and up on this widget; called by the EventSystem only when interactable.
    virtual void OnPointerClick() = 0;

protected:
    // After SetInteractable changed the flag: the widget shows its new state.
    virtual void OnInteractableChanged() {}

private:
    bool interactable_ = true;
};

} // namespace engine
