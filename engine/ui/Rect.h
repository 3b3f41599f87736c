#pragma once
// An axis-aligned rectangle in canvas units: its lower-left corner and its size. Canvas space
// has its origin at the lower-left corner of the canvas, x to the right and y UP (unlike screen
// pixels, whose y runs down), so anchors and pivots read the same way as rectangles: (0, 0) is
// the lower-left corner, (1, 1) the upper-right one.

#include "engine/core/Vector2.h"

namespace engine {

struct Rect {
    float x = 0; // left edge
    float y = 0; // bottom edge
    float width = 0;
    float height = 0;

    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float width_, float height_) : x(x_), y(y_), width(width_), height(height_) {}

    static constexpr Rect FromCorners(Vector2 a, Vector2 b) {
        float left = a.x < b.x ? a.x : b.x;
        float bottom = a.y < b.y ? a.y : b.y;
        float right = a.x < b.x ? b.x : a.x;
        float top = a.y < b.y ? b.y : a.y;
        return {left, bottom, right - left, top - bottom};
    }

    constexpr Vector2 Min() const { return {x, y}; }
    constexpr Vector2 Max() const { return {x + width, y + height}; }
    constexpr Vector2 Size() const { return {width, height}; }
    constexpr Vector2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    // The point at a normalised position inside the rectangle: (0, 0) lower left, (1, 1) upper right.
    constexpr Vector2 PointAt(Vector2 normalised) const {
        return {x + width * normalised.x, y + height * normalised.y};
    }

    // Edges included, so a tap on the border of a button counts. An empty rectangle holds nothing.
    constexpr bool Contains(Vector2 p) const {
        return width > 0 && height > 0 && p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
    }

    constexpr bool operator==(const Rect&) const = default;
};

} // namespace engine
