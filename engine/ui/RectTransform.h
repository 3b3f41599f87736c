#pragma once
// The rectangle of a UI object, laid out in its parent's rectangle (the canvas rectangle at the
// root of the UI tree), all in canvas units with y up (engine/ui/Rect.h):
//
//   anchorMin, anchorMax  normalised points of the parent rectangle (0..1) the corners hang on;
//   sizeDelta             the size when the anchors meet; added to the anchors' span when they
//                         stretch (0 fills the span exactly);
//   pivot                 normalised point of the rectangle itself (0..1) it is placed and
//                         scaled around;
//   anchoredPosition      where the pivot sits, relative to the anchors' reference point.
//
// The anchored position is the x and y of the object's Transform local position, so position
// tweens (Tweens().LocalMove) move UI objects in canvas units; the local scale of the Transform
// scales the rectangle and everything under it around its pivot (the popup show animation), so
// an object scaled to 0 is neither drawn nor hit. Rotation is left to the renderer: hit-tests
// use the unrotated rectangle. Main thread only; rectangles are computed when read.

#include "engine/core/Component.h"
#include "engine/core/Vector2.h"
#include "engine/ui/Rect.h"

namespace engine {

class RectTransform : public Component {
public:
    // Where a rectangle lies: `layout` before any scale, and the mapping of layout points to
    // drawn canvas points (drawn = offset + layout * scale, per axis) made by the scales of the
    // object and its ancestors.
    struct Placement {
        Rect layout;
        Vector2 scale{1, 1};
        Vector2 offset;

        // The root of a UI tree: a rectangle drawn as laid out.
        static Placement Root(Rect rect) { return {rect, {1, 1}, {0, 0}}; }

        Vector2 Map(Vector2 layoutPoint) const {
            return {offset.x + layoutPoint.x * scale.x, offset.y + layoutPoint.y * scale.y};
        }
        // The rectangle as drawn and hit.
        Rect Drawn() const { return Rect::FromCorners(Map(layout.Min()), Map(layout.Max())); }
    };

    void SetAnchors(Vector2 min, Vector2 max) {
        anchorMin_ = min;
        anchorMax_ = max;
    }
    Vector2 Pivot() const { return pivot_; }
    void SetPivot(Vector2 pivot) { pivot_ = pivot; }
    Vector2 SizeDelta() const { return sizeDelta_; }
    void SetSizeDelta(Vector2 size) { sizeDelta_ = size; }
    Vector2 AnchoredPosition() const;
    void SetAnchoredPosition(Vector2 position);

    // Fills the parent rectangle: anchors at its corners, no size delta, no offset.
    void Stretch();

    // This rectangle laid out in a parent rectangle, before scales.
    Rect LayoutIn(Rect parent) const;
    // This object's placement given its parent's.
    Placement PlaceIn(const Placement& parent) const;
    // Placement under the nearest ancestor with a RectTransform or a Canvas (the canvas
    // rectangle); an object under neither is laid out in the reference canvas rectangle.
    Placement ComputePlacement() const;
    // The rectangle as drawn and hit, canvas units.
    Rect CanvasRect() const { return ComputePlacement().Drawn(); }

private:
    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 sizeDelta_{100, 100};
};

} // namespace engine
