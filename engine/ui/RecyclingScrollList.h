#pragma once
// A list of many items that keeps only the views in sight: a horizontal or vertical row of
// item views, copies of one template, laid out under the list's own object (its RectTransform
// is the viewport). When an item comes into sight the list takes a free view (or makes one)
// and asks the game to fill it for that index; a view that leaves the sight is deactivated and
// kept for the next item, so a list of 500 items holds the visible count plus one views, and
// `readyAhead` more at each end: those are filled before they scroll in, out of sight under
// the list's mask, so that their pictures and labels are made while hidden (CanvasDrawer).
//
// What the game gives it: the number of items, `fill` (index, view) and the extent of each
// item along the list's axis: `itemWidth` for a horizontal list, `itemHeight` for a vertical
// one (canvas units; views span the list across the axis). Item 0 is at the top of a
// vertical list and at the left of a horizontal one; SetItemCount takes a new count with all
// items new and scrolls back to the start, RefillVisible fills the views in sight again.
//
// Scrolling, in canvas units of the list along its axis (0 at the start, MaxPosition() at the
// end): the pointer drags the items once the press is a drag (it went farther than the
// EventSystem's drag threshold, in any direction: it then clicks nothing); on release the
// items fly on and slow down; the mouse wheel
// moves them by `wheelStep` per notch. Past either end a drag meets growing resistance and
// the list stretches at most `maxOverscroll`, then springs back. A press reaches the list when
// the topmost UI hit under the pointer is the list's object or one under it: give the list a
// raycast-target Image (it may be transparent) so that drags between items count, and a
// RectMask so that views half out of sight are cut.
//
// Keys and gamepads: the list is the focus frame's FocusScroller: a focused widget in an item
// is scrolled wholly into sight, and moving the focus past the items in sight scrolls the next
// item in. `onSettle` runs each time the list comes to rest after the pointer moved it (the
// drag or its fling is over, and the spring back from an end); wheel turns and scrolls by
// code do not raise it.
//
// Clocks: drags, flings and the spring run on real time, so menus scroll while the game is
// paused. Runs in Update, once per frame; steady frames allocate nothing (views and their
// placements are reused). Main thread only.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Prefab.h"
#include "engine/core/SmallFunction.h"
#include "engine/core/Vector2.h"
#include "engine/ui/FocusScroller.h"

#include <vector>

namespace engine {

class Canvas;
class GameObject;

class RecyclingScrollList : public Component, public FocusScroller {
public:
    enum class Axis { Horizontal, Vertical };
    using FillCallback = SmallFunction<void(int index, GameObject& view)>;
    using SizeCallback = SmallFunction<float(int index)>;

    // Settings, set when the list is built.
    Axis axis = Axis::Vertical;
    PrefabRef itemTemplate;          // one item view
    float spacing = 0;               // canvas units between two items
    float decelerationRate = 0.135f; // share of the fling speed left after one second
    float maxOverscroll = 150;       // canvas units past either end
    float springSeconds = 0.1f;      // smoothing time of the spring back to the end
    float wheelStep = 120;           // canvas units per wheel notch
    int readyAhead = 0;              // items kept filled beyond each end of the sight

    // What the game gives. The size callbacks must be set before SetItemCount.
    FillCallback fill;
    SizeCallback itemWidth;
    SizeCallback itemHeight;
    SmallFunction<void()> onSettle;

    int ItemCount() const { return itemCount_; }
    // A new count with every item new: all views are filled again and the list is back at
    // its start. The first call builds the list.
    void SetItemCount(int count);
    // Fills every view in sight again for its index (the items changed, not their number).
    void RefillVisible();

    float Position() const { return position_; }
    // Scrolls to a position, clamped to 0..MaxPosition(), and stops any fling.
    void SetPosition(float position);
    float Velocity() const { return velocity_; } // canvas units per second, + towards the end
    float MaxPosition() const;
    float ViewportLength() const; // canvas units along the axis
    float ContentLength() const;  // canvas units along the axis
    bool IsDragging() const { return dragging_; }

    // Views showing an item, and views made in all (shown or kept free).
    int LiveViewCount() const { return static_cast<int>(live_.size()); }
    int CreatedViewCount() const { return static_cast<int>(live_.size() + free_.size()); }
    // The view showing item `index`, or null when it is out of sight.
    GameObject* ViewAt(int index) const;
    // Where item `index` starts along the axis, canvas units from the start of the list.
    float ItemStart(int index) const;
    // The item whose extent holds the middle of the viewport (a gap counts to the item before
    // it); -1 for an empty list.
    int ItemAtCenter() const;

    void ScrollToShow(const Rect& canvasRect) override;
    bool ScrollToward(Vector2 side) override;

    void Update() override;

private:
    struct LiveView {
        int index;
        GameObject* view;
    };

    float ItemSize(int index);
    void ReadInput();
    void StartPress(Canvas& canvas, Vector2 screenPixels);
    void Drag(Vector2 screenPixels, bool held, float dt);
    void Glide(float dt);
    void Layout(bool refillAll);
    GameObject& TakeView();
    void Place(GameObject& view, int index) const;
    float AlongAxis(Vector2 canvasDelta) const;
    float Overshoot() const; // how far past the nearest end, signed; 0 inside
    bool IsUnderList(const GameObject* hit) const;
    float AxisScale() const; // canvas units of the content per list unit, along the axis
    void RaiseSettle();

    int itemCount_ = 0;
    std::vector<float> starts_; // item starts along the axis, itemCount_ + 1 entries
    std::vector<LiveView> live_;
    std::vector<GameObject*> free_;
    float position_ = 0;
    float velocity_ = 0;
    bool pressed_ = false;
    bool dragging_ = false;
    bool movedByPointer_ = false; // dragged since the list last came to rest
    float pressTravel_ = 0;       // canvas units moved along the axis since the press
    Vector2 lastPointer_;         // screen pixels
    Handle<Canvas> canvas_;       // of the press
};

} // namespace engine
