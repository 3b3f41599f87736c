/*
 * Turns pointer presses and releases into widget clicks, then passes the frame's input to the
 * focus navigator. Update remembers the widget under the press and, on release, compares it with
 * the widget then under the pointer. Pointer and key clicks both end in Click. The hit test
 * refills the same canvas buffer that Update later hands to the navigator.
 */
#include "engine/ui/EventSystem.h"

#include "engine/core/Assert.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Selectable.h"

namespace engine {

EventSystem* EventSystem::Current() {
    EventSystem* current = current_.Get();
    if (current && current->IsActiveAndEnabled()) return current;
    current_.Reset();
    if (!Service<Scene>::Has()) return nullptr;
    static std::vector<EventSystem*> found; // kept: no allocation once grown
    found.clear();
    ActiveScene().FindObjectsOfType<EventSystem>(found);
    // No early exit: the last enabled one found wins.
    for (EventSystem* candidate : found)
        if (candidate->Enabled()) current_ = candidate;
    return current_.Get();
}

void EventSystem::OnEnable() { current_ = this; }

Selectable* EventSystem::Pressed() const { return pressed_.Get(); }

void EventSystem::Update() {
    // With several enabled, only the current one acts, so a tap is not handled twice.
    if (Current() != this || !Service<Input>::Has()) return;
    const Input& input = GetInput();
    if (input.PointerWentDown()) pressed_ = WidgetAt(input.PointerPosition());
    if (input.PointerReleased()) {
        Selectable* pressed = pressed_.Get();
        // Cleared before the click, so Pressed() is already null inside the widget's handler.
        pressed_.Reset();
        if (pressed && !PressIsDrag() && WidgetAt(input.PointerPosition()) == pressed &&
            pressed->IsActiveAndEnabled()) {
            if (pressed->Interactable())
                Click(*pressed);
            else
                pressed->OnPointerClickWhileNotInteractable();
        }
    }
    // Collected after the click, which may have changed the canvases.
    Canvas::CollectCanvases(canvases_);
    focus_.Update(input, canvases_);
}

void EventSystem::Click(Selectable& widget) {
    // Recorded first, so code run by the click already sees it counted.
    lastClicked_ = widget.Id();
    ++clickCount_;
    widget.OnPointerClick();
}

void EventSystem::PressByKey(Selectable& widget) {
    BR_ASSERT(widget.IsInteractable(), "only an interactable widget is pressed by a key");
    Click(widget);
}

bool EventSystem::PressIsDrag() {
    if (!Service<Input>::Has()) return false;
    const Input& input = GetInput();
    const float scale = Canvas::ScaleFactorFor(input.ScreenSize());
    // Travel is in pixels: in a 540 x 960 window the scale is 0.5, so 6 pixels are 12 units, a
    // drag.
    return scale > 0 && input.PressTravel() / scale > kDragThreshold;
}

bool EventSystem::PointerWentDownOverUi() {
    if (!Service<Input>::Has()) return false;
    const Input& input = GetInput();
    return input.PointerWentDown() && HitAt(input.PointerPosition()) != nullptr;
}

GameObject* EventSystem::HitAt(Vector2 screenPixels) {
    Canvas::CollectCanvases(canvases_);
    for (auto it = canvases_.rbegin(); it != canvases_.rend(); ++it)
        if (const Canvas::DrawItem* hit = (*it)->Raycast((*it)->ScreenToCanvas(screenPixels))) return hit->object;
    return nullptr;
}

Selectable* EventSystem::WidgetAt(Vector2 screenPixels) {
    GameObject* hit = HitAt(screenPixels);
    for (Transform* t = hit ? &hit->GetTransform() : nullptr; t; t = t->Parent()) {
        GameObject& object = t->GetGameObject();
        // Widgets on the canvas object itself are not reached.
        if (object.GetComponent<Canvas>()) break;
        for (const auto& component : object.Components())
            if (auto* widget = dynamic_cast<Selectable*>(component.get()); widget && widget->Enabled()) return widget;
    }
    return nullptr;
}

} // namespace engine
