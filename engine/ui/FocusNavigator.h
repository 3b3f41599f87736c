#pragma once
// The UI without a pointer: a focus frame that keys and gamepads move between the widgets a
// tap could reach, and the keys that press them. The scene's EventSystem owns one and runs it
// once per frame, after the pointer (EventSystem.h); the canvas drawer draws the frame.
//
//   Tab / Shift+Tab              the next / previous widget in screen order (rows from the
//                                top, each from the left), wrapping around
//   arrows, D-pad, left stick    the nearest widget that way; at the edge of a scrolling
//                                container (FocusScroller) the container scrolls on instead
//   Return, A                    presses the focused widget
//   Escape, B                    presses the topmost cancel widget (Selectable::IsCancel):
//                                the Close or Back of the popup or page on top
//
// Reachable widgets are the focusable, interactable Selectables whose centre a tap would
// reach (EventSystem::WidgetAt): a widget under a popup, cut off by a mask or inactive is not.
// The frame shows from the first navigation key until the pointer goes down again; the first
// key only shows it, on the widget focused last or the first one in screen order. When the
// focused widget goes out of reach (a popup covers it, its page closes) the focus returns to
// the widget it left for the one now out of reach, if that can be reached again, else to the
// first in screen order (of its scrolling container, when it scrolled away there, as when a
// page turns). A press by key counts as a click (EventSystem::ClickCount).
//
// Positions are screen pixels (y down) so that widgets of every canvas compare alike. Steady
// frames allocate nothing (the lists are kept). Main thread only.

#include "engine/core/Color.h"
#include "engine/core/Object.h"
#include "engine/core/Vector2.h"
#include "engine/input/Input.h"
#include "engine/ui/Rect.h"

#include <array>
#include <vector>

namespace engine {

class Canvas;
class EventSystem;
class Selectable;

class FocusNavigator {
public:
    static constexpr Color kFrameColor{1.0f, 0.86f, 0.25f, 1.0f};
    static constexpr float kFrameThickness = 8; // canvas units
    static constexpr float kFramePadding = 6;   // canvas units outside the widget's rectangle

    explicit FocusNavigator(EventSystem& events) : events_(events) {}

    // Once per frame, with the canvases of the scene (lowest first).
    void Update(const Input& input, const std::vector<Canvas*>& canvases);

    // The widget the frame is on; null when none.
    Selectable* Focused() const;
    // The frame is drawn: keys are in use and a widget is focused.
    bool IsShown() const { return shown_ && Focused() != nullptr; }
    // Puts the frame on a widget and shows it (a screen that knows where the player starts).
    void Focus(Selectable& widget);

private:
    struct Candidate {
        Selectable* widget = nullptr;
        Rect screen; // pixels, x and y of the upper-left corner, y down
        Vector2 Center() const { return {screen.x + screen.width * 0.5f, screen.y + screen.height * 0.5f}; }
    };
    enum class Move { None, Next, Previous, Side };

    static Move ReadMove(const Input& input, Vector2& side);
    void Collect(const std::vector<Canvas*>& canvases);
    void SortInScreenOrder();
    bool IsReachable(const Candidate& candidate);
    const Candidate* FindCandidate(const Selectable* widget) const;
    const Candidate* Nearest(const Candidate& from, Vector2 side) const;
    void MoveBy(Move move, Vector2 side, const std::vector<Canvas*>& canvases);
    void MoveToSide(const Candidate& from, Vector2 side, const std::vector<Canvas*>& canvases);
    void SetFocus(Selectable* widget, bool reveal);
    void Recover();
    // The focused widget went out of reach since the last frame: the focus moves on (Recover).
    void KeepInReach(const std::vector<Canvas*>& canvases);
    void PressCancel(const std::vector<Canvas*>& canvases);
    void Press(Selectable& widget);

    EventSystem& events_;
    Handle<Selectable> focused_;
    std::array<Handle<Selectable>, 8> left_; // widgets the focus left because they went out of reach, latest last
    int leftCount_ = 0;
    bool shown_ = false;
    std::vector<Candidate> candidates_; // reachable, in screen order after Collect
    struct Cancel {
        Selectable* widget;
        Vector2 center; // pixels
    };
    std::vector<Cancel> cancels_; // scratch of PressCancel, topmost first
};

} // namespace engine
