#pragma once
// Base of the widgets a tap acts on (Button, Toggle). The EventSystem hands a tap to the
// nearest enabled Selectable at or above the object hit, and it acts only while interactable.
// A Selectable is a hit target over its own rectangle even without an image.
//
// Keys and gamepads reach the same widgets through the focus (FocusNavigator): a focusable
// widget can take the focus frame and be pressed with Return or A; a cancel widget (the
// Close or Back of a popup or page) is pressed by Escape or B while it is the topmost one a
// tap could reach, focusable or not. Main thread only.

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
    // The same tap on the widget while it is active and enabled but not interactable.
    virtual void OnPointerClickWhileNotInteractable() {}

    // Whether the focus frame may rest on it (true unless the widget has its own key, like the
    // level's pause button, which Escape presses).
    bool Focusable() const { return focusable_; }
    void SetFocusable(bool focusable) { focusable_ = focusable; }
    // Whether Escape or B presses it: the way out of the popup or page it stands on.
    bool IsCancel() const { return cancel_; }
    void SetCancel(bool cancel) { cancel_ = cancel; }

protected:
    // After SetInteractable changed the flag: the widget shows its new state.
    virtual void OnInteractableChanged() {}

private:
    bool interactable_ = true;
    bool focusable_ = true;
    bool cancel_ = false;
};

} // namespace engine
