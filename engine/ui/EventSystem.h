#pragma once
// Pointer input of the UI, once per frame in its Update, reading engine::GetInput().
//
// A tap clicks a widget when the pointer goes down over it and comes up over it again: at
// both ends the widget reached is the nearest enabled Selectable at or above the topmost hit
// target under the pointer (canvases from the highest sortingOrder down, each from its last
// drawn object back). Hit targets are raycast-target graphics and enabled Selectables of
// active objects; the topmost one takes the pointer even when it is no widget (the background
// of a popup), so nothing behind it is reached. A widget that is not interactable at release
// is not clicked but told of the tap (OnPointerClickWhileNotInteractable); one disabled or on
// an inactive object hears nothing. Down and up in the same frame count
// as a tap at the release position.
//
// A press that moves farther than kDragThreshold from where it went down before it is released
// is a drag, and clicks nothing, wherever it ends: the widgets that scroll (the paged swipe
// view, the recycling lists) take it, so a swipe that starts on a Buy button never buys.
// PressIsDrag() is computed from the input of the frame, so it reads the same for every
// component whatever the order of their Update calls.
//
// Game code that reacts to the pointer itself (the hero steers by dragging anywhere) asks
// PointerWentDownOverUi() so that a press on a button or on a popup does not also steer the
// hero or start the level: it is computed when asked, from the current UI, so the order of
// Update calls within a frame does not matter.
//
// Keys and gamepads reach the UI through the scene's FocusNavigator (FocusNavigator.h), which
// the EventSystem runs in its Update after the pointer.
//
// One EventSystem acts per scene: Current(), the one most recently enabled while it stays
// active and enabled (else the last made one that is); a Canvas adds one to its object when the
// scene has none. Main thread only.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Vector2.h"
#include "engine/ui/FocusNavigator.h"

#include <cstdint>
#include <vector>

namespace engine {

class Canvas;
class Selectable;

class EventSystem : public Component {
public:
    static EventSystem* Current();

    void OnEnable() override;
    void Update() override;

    // The pointer went down this frame over a hit target of the UI.
    bool PointerWentDownOverUi();
    // The topmost hit target at a screen point (pixels), or null.
    GameObject* HitAt(Vector2 screenPixels);
    // The widget a tap at a screen point would reach (it may be not interactable), or null.
    Selectable* WidgetAt(Vector2 screenPixels);
    // The widget the pointer went down on, while the press lasts (a widget that repeats its
    // action while held asks); null once the pointer is up.
    Selectable* Pressed() const;

    // Canvas units (of the 1080 x 1920 reference canvas, whatever the window's size) the
    // pointer may move from where it went down and still tap.
    static constexpr float kDragThreshold = 10;
    // The press held now, or released in this frame, has gone farther than kDragThreshold
    // from where it went down: it is a drag.
    static bool PressIsDrag();

    // Clicks of every EventSystem since the process started, and the id of the widget clicked
    // last, for tests and diagnostics; kept across scene loads, so a click that leaves the
    // scene still counts.
    static int64_t ClickCount() { return clickCount_; }
    static ObjectId LastClicked() { return lastClicked_; }
    // Presses a widget as a key does (Return, A, Escape, B): it acts as on a tap and counts as a
    // click. The widget must be interactable.
    static void PressByKey(Selectable& widget);

    FocusNavigator& Focus() { return focus_; }

private:
    static inline Handle<EventSystem> current_;
    static inline int64_t clickCount_ = 0;
    static inline ObjectId lastClicked_;

    static void Click(Selectable& widget);

    Handle<Selectable> pressed_;
    std::vector<Canvas*> canvases_;
    FocusNavigator focus_{*this};
};

} // namespace engine
