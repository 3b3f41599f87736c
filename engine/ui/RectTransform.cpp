#include "engine/ui/RectTransform.h"

#include "engine/ui/Canvas.h"

namespace engine {

Vector2 RectTransform::AnchoredPosition() const {
    Vector3 p = GetTransform().LocalPosition();
    return {p.x, p.y};
}

void RectTransform::SetAnchoredPosition(Vector2 position) {
    Transform& t = GetTransform();
    // Keeps z, which the anchored position does not cover.
    t.SetLocalPosition({position.x, position.y, t.LocalPosition().z});
}

void RectTransform::Stretch() {
    SetAnchors({0, 0}, {1, 1});
    sizeDelta_ = {0, 0};
    SetAnchoredPosition({0, 0});
}

Rect RectTransform::LayoutIn(Rect parent) const {
    Vector2 anchorLow = parent.PointAt(anchorMin_);
    Vector2 anchorHigh = parent.PointAt(anchorMax_);
    // With anchors 0 and 1 in a parent 1080 wide, a sizeDelta of -40 gives a width of 1040.
    Vector2 size{anchorHigh.x - anchorLow.x + sizeDelta_.x, anchorHigh.y - anchorLow.y + sizeDelta_.y};
    // The anchors' reference point is where the pivot would sit with no anchored position.
    Vector2 reference{anchorLow.x + (anchorHigh.x - anchorLow.x) * pivot_.x,
                      anchorLow.y + (anchorHigh.y - anchorLow.y) * pivot_.y};
    Vector2 pivotPoint = reference + AnchoredPosition();
    return {pivotPoint.x - size.x * pivot_.x, pivotPoint.y - size.y * pivot_.y, size.x, size.y};
}

RectTransform::Placement RectTransform::PlaceIn(const Placement& parent) const {
    Placement placement;
    placement.layout = LayoutIn(parent.layout);
    Vector3 local = GetTransform().LocalScale();
    Vector2 pivotPoint = placement.layout.PointAt(pivot_);
    placement.scale = {parent.scale.x * local.x, parent.scale.y * local.y};
    // The pivot stays where the parent's mapping puts it; everything else scales around it.
    Vector2 mappedPivot = parent.Map(pivotPoint);
    // Solves offset + pivot * scale = mappedPivot for the offset. Under an unscaled root, a pivot
    // at x 540 with scale 0.5 gives offset 270, so a left edge at 440 is drawn at 490.
    placement.offset = {mappedPivot.x - pivotPoint.x * placement.scale.x,
                        mappedPivot.y - pivotPoint.y * placement.scale.y};
    return placement;
}

RectTransform::Placement RectTransform::ComputePlacement() const {
    // A canvas's object may carry a RectTransform too: the canvas's own size wins over it, as
    // in the canvas's drawing (Canvas::BuildDrawList).
    if (const auto* canvas = GetGameObject().GetComponent<Canvas>()) return canvas->RootPlacement();
    for (const Transform* t = GetTransform().Parent(); t; t = t->Parent()) {
        const GameObject& object = t->GetGameObject();
        if (const auto* canvas = object.GetComponent<Canvas>()) return PlaceIn(canvas->RootPlacement());
        if (const auto* parent = object.GetComponent<RectTransform>()) return PlaceIn(parent->ComputePlacement());
    }
    return PlaceIn(Placement::Root(Rect{0, 0, Canvas::kReferenceSize.x, Canvas::kReferenceSize.y}));
}

} // namespace engine
