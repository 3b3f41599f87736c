/*
 * Flattens the objects under a canvas into a list in drawing order and hit-tests that same list
 * from its end, so the topmost item wins. The list is rebuilt at each request, in canvas units
 * that the scale factor relates to screen pixels. Enabled canvases register in one shared list,
 * from which CollectCanvases picks and orders those of the active scene.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Selectable.h"

#include <algorithm>

namespace engine {
namespace {

Rect Intersect(Rect a, Rect b) {
    const float left = std::max(a.x, b.x);
    const float bottom = std::max(a.y, b.y);
    const float right = std::min(a.x + a.width, b.x + b.width);
    const float top = std::min(a.y + a.height, b.y + b.height);
    // Rectangles that do not meet get size 0, not a negative one: spans 0..10 and 20..30 give left
    // 20, right 10, width 0.
    return {left, bottom, std::max(0.0f, right - left), std::max(0.0f, top - bottom)};
}

} // namespace

bool Canvas::DrawItem::IsHitTarget() const {
    // A graphic that takes raycasts stops the pointer even with no selectable on its object.
    return (graphic && graphic->RaycastTarget()) || (selectable && selectable->IsActiveAndEnabled());
}

bool Canvas::DrawItem::Covers(Vector2 canvasPoint) const {
    return rect.Contains(canvasPoint) && (!clipped || clip.Contains(canvasPoint));
}

bool Canvas::DrawItem::IsVisible() const {
    if (!clipped) return true;
    const Rect overlap = Intersect(rect, clip);
    return overlap.width > 0 && overlap.height > 0;
}

void Canvas::Awake() {
    // Adds an EventSystem only where the scene has none yet.
    if (!GetGameObject().GetScene().FindObjectOfType<EventSystem>()) GetGameObject().AddComponent<EventSystem>();
}

Vector2 Canvas::ScreenSize() const {
    const Input* input = Service<Input>::TryGet();
    return input ? input->ScreenSize() : kReferenceSize;
}

float Canvas::ScaleFactor() const { return ScaleFactorFor(ScreenSize()); }

float Canvas::TextScaleOf(const GameObject& object) {
    const Canvas* canvas = object.GetComponentInParent<Canvas>();
    return canvas ? canvas->textScale : 1.0f;
}

float Canvas::ScaleFactorFor(Vector2 screenPixels) {
    // The smaller ratio keeps the whole reference area on screen. On a screen 2 times as wide and
    // 1.5 times as high, the factor is 1.5 and Size() is wider than the reference, at its height.
    return std::min(screenPixels.x / kReferenceSize.x, screenPixels.y / kReferenceSize.y);
}

Vector2 Canvas::Size() const {
    Vector2 screen = ScreenSize();
    float scale = ScaleFactor();
    return scale > 0 ? Vector2{screen.x / scale, screen.y / scale} : kReferenceSize;
}

Vector2 Canvas::ScreenToCanvas(Vector2 screenPixels) const {
    float scale = ScaleFactor();
    if (scale <= 0) return {};
    // Screen y runs down and canvas y runs up. At scale 2 on a screen 1000 pixels high, pixel
    // (100, 200) is canvas point (50, 400).
    return {screenPixels.x / scale, (ScreenSize().y - screenPixels.y) / scale};
}

Vector2 Canvas::CanvasToScreen(Vector2 canvasPoint) const {
    float scale = ScaleFactor();
    return {canvasPoint.x * scale, ScreenSize().y - canvasPoint.y * scale};
}

// The span views drawList_, so the next call on this canvas, Raycast included, invalidates it.
std::span<const Canvas::DrawItem> Canvas::BuildDrawList() {
    drawList_.clear();
    if (IsActiveAndEnabled()) AddChildren(GetTransform(), RootPlacement(), nullptr);
    return drawList_;
}

// Depth first, a parent before its children, so children draw over it. clip may point to a local
// of the calling level, which is why items copy it.
void Canvas::AddChildren(const Transform& parent, const RectTransform::Placement& placement, const Rect* clip) {
    for (const Transform* child : parent.Children()) {
        GameObject& object = child->GetGameObject();
        if (!object.ActiveInHierarchy() || object.IsDestroyPending()) continue;
        if (object.GetComponent<Canvas>()) continue; // a nested canvas is a root of its own
        const auto* rectTransform = object.GetComponent<RectTransform>();
        // An object without a RectTransform only groups its children in the parent's rectangle.
        RectTransform::Placement own = rectTransform ? rectTransform->PlaceIn(placement) : placement;
        if (rectTransform) {
            DrawItem item;
            item.object = &object;
            item.rect = own.Drawn();
            if (clip) {
                item.clipped = true;
                item.clip = *clip;
            }
            // Takes the first enabled graphic, but the first selectable whether enabled or not;
            // IsHitTarget checks that later.
            for (const auto& component : object.Components()) {
                if (!item.graphic)
                    if (auto* graphic = dynamic_cast<Graphic*>(component.get()); graphic && graphic->Enabled())
                        item.graphic = graphic;
                if (!item.selectable) item.selectable = dynamic_cast<Selectable*>(component.get());
            }
            drawList_.push_back(item);
        }
        // A mask clips its children, not its own item, which was added with the outer clip. Nested
        // masks narrow the clip to their overlap.
        if (rectTransform && object.GetComponent<RectMask>()) {
            const Rect childClip = clip ? Intersect(*clip, own.Drawn()) : own.Drawn();
            AddChildren(*child, own, &childClip);
        } else {
            AddChildren(*child, own, clip);
        }
    }
}

// The result points into drawList_ and lasts only until the list is rebuilt.
const Canvas::DrawItem* Canvas::Raycast(Vector2 canvasPoint) {
    std::span<const DrawItem> items = BuildDrawList();
    for (auto it = items.rbegin(); it != items.rend(); ++it)
        if (it->IsHitTarget() && it->Covers(canvasPoint)) return &*it;
    return nullptr;
}

std::vector<Canvas*>& Canvas::LiveCanvases() {
    static std::vector<Canvas*> canvases;
    return canvases;
}

void Canvas::OnEnable() { LiveCanvases().push_back(this); }

// Without this the shared list would keep a pointer to a canvas that may be destroyed.
void Canvas::OnDisable() { std::erase(LiveCanvases(), this); }

// The shared list spans scenes, hence the filter. Canvases with equal sortingOrder stay in the
// order they were enabled, the latest on top.
void Canvas::CollectCanvases(std::vector<Canvas*>& out) {
    out.clear();
    const Scene& scene = ActiveScene();
    for (Canvas* canvas : LiveCanvases())
        if (&canvas->GetGameObject().GetScene() == &scene && !canvas->GetGameObject().IsDestroyPending())
            out.push_back(canvas);
    // Sorted by insertion, stable: std::stable_sort takes a buffer from the heap, and every
    // press of the pointer hit-tests the canvases.
    for (size_t i = 1; i < out.size(); ++i)
        for (size_t j = i; j > 0 && out[j - 1]->sortingOrder > out[j]->sortingOrder; --j) std::swap(out[j - 1], out[j]);
}

} // namespace engine
