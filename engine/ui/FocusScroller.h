#pragma once
// What a scrolling container (a recycling list, a paged view) offers the focus frame: keys and
// gamepads move the focus between the widgets in sight, and when it reaches the edge of the
// container the container scrolls on instead of the focus jumping out of it. The focus finds
// a scroller as a component on the focused widget's object or one of its ancestors. Rectangles
// are canvas units (y up); sides are canvas directions (x right, y up). Main thread only.

#include "engine/core/Vector2.h"
#include "engine/ui/Rect.h"

namespace engine {

class FocusScroller {
public:
    virtual ~FocusScroller() = default;

    // Scrolls, at once, so that the rectangle of a widget in it is wholly in sight, as far as
    // the content lets it.
    virtual void ScrollToShow(const Rect& canvasRect) = 0;
    // Scrolls, at once, by one item towards a side (Vector2{0, -1}: the content further
    // down). False when it is already at that end or does not scroll that way.
    virtual bool ScrollToward(Vector2 side) = 0;
};

} // namespace engine
