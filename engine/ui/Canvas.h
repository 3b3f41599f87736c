#pragma once
// The root of a scene's UI tree. Its children (objects with a RectTransform) are laid out in
// the canvas rectangle, drawn in tree order — a parent before its children, earlier siblings
// before later ones, so later siblings are drawn above and hit first — and hit-tested in the
// reverse order. Popup copies are added as its last children, so they are drawn above the
// scene's own UI.
//
// Scaling. The UI is authored for a reference size of 1080 × 1920 canvas units (portrait). The
// scale factor is min(screen width / 1080, screen height / 1920) screen pixels per canvas unit,
// so the whole reference area is always on screen: a window narrower than 9:16 matches the
// width (the canvas grows taller than 1920 units), a wider one matches the height (the canvas
// grows wider than 1080 units). The canvas always covers the whole screen; stretched anchors
// fill the extra room, centred anchors keep a 1080 × 1920 layout whole in the middle.
// Canvas units have y up from the lower-left corner; screen pixels have y down from the upper
// left (engine/input). The screen size is read from engine::GetInput() when it is installed,
// else the reference size is assumed.
//
// Text scale. Every label under the canvas is drawn `textScale` times its font size (large
// text), and still shrunk to fit its rectangle (Text::FitScale), so a label grows only as far
// as its room allows and never below its own size.
//
// A scene may hold more than one canvas (a full-screen overlay): higher sortingOrder is drawn
// above, equal orders in creation order. When it wakes, a canvas adds an EventSystem to its
// own object unless one is already active in the scene. Main thread only.

#include "engine/core/Component.h"
#include "engine/core/Vector2.h"
#include "engine/ui/Rect.h"
#include "engine/ui/RectTransform.h"

#include <span>
#include <vector>

namespace engine {

class Graphic;
class Selectable;

class Canvas : public Component {
public:
    static constexpr Vector2 kReferenceSize{1080, 1920};

    // One object of the draw list: its rectangle as drawn, its first enabled Graphic (if any),
    // and its first Selectable (if any, enabled or not).
    struct DrawItem {
        GameObject* object = nullptr;
        Rect rect;
        Graphic* graphic = nullptr;
        Selectable* selectable = nullptr;
        bool clipped = false; // under a RectMask: drawn and hit only inside `clip`
        Rect clip;            // canvas units, the overlap of the masks above it

        // Catches the pointer: a raycast-target graphic or an enabled Selectable.
        bool IsHitTarget() const;
        // `rect` holds the point and no mask hides it there.
        bool Covers(Vector2 canvasPoint) const;
        // Some of it can be seen: not wholly outside its masks.
        bool IsVisible() const;
    };

    int sortingOrder = 0;
    float textScale = 1; // labels' font sizes are multiplied by it when drawn and measured

    // The text scale of the nearest canvas at or above `object`; 1 outside any canvas.
    static float TextScaleOf(const GameObject& object);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    Vector2 ScreenSize() const; // pixels
    float ScaleFactor() const;  // screen pixels per canvas unit
    // The scale factor of every canvas on a screen of this size (pixels).
    static float ScaleFactorFor(Vector2 screenPixels);
    Vector2 Size() const; // canvas units
    Rect CanvasRect() const { return {0, 0, Size().x, Size().y}; }
    RectTransform::Placement RootPlacement() const { return RectTransform::Placement::Root(CanvasRect()); }

    Vector2 ScreenToCanvas(Vector2 screenPixels) const;
    Vector2 CanvasToScreen(Vector2 canvasPoint) const;

    // Active, live objects with a RectTransform under the canvas, in draw order. Rebuilt on
    // each call into a buffer the canvas keeps (no allocation once it has grown); valid until
    // the next call or a change of the tree.
    std::span<const DrawItem> BuildDrawList();
    // The topmost hit target under a canvas point, or null.
    const DrawItem* Raycast(Vector2 canvasPoint);

    // The active canvases of the active scene, lowest first (draw order); from the list the
    // canvases keep of themselves while enabled, so no frame scans the scene for them.
    static void CollectCanvases(std::vector<Canvas*>& out);

private:
    static std::vector<Canvas*>& LiveCanvases(); // every enabled canvas on an active object, in order of enabling

    void AddChildren(const Transform& parent, const RectTransform::Placement& placement, const Rect* clip);

    std::vector<DrawItem> drawList_;
};

} // namespace engine
