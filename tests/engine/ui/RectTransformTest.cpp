/*
 * Checks where a RectTransform places its rectangle, from the layout within one given parent up to
 * nesting, canvas size and scale. LayoutIn is tested alone with a fixed parent rectangle, while
 * CanvasRect has to combine every level above the widget. The canvas is 1080 units wide in these
 * tests whatever the pixel size, and y grows upwards from the lower-left corner.
 */
#include "UiFixture.h"

#include <gtest/gtest.h>

namespace engine::test {
namespace {

// Compares each side within a thousandth of a unit, since anchors and scales are multiplied in
// floating point; `what` tells which case failed.
void ExpectRect(Rect actual, Rect expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
    EXPECT_NEAR(actual.width, expected.width, 1e-3f) << what;
    EXPECT_NEAR(actual.height, expected.height, 1e-3f) << what;
}

struct LayoutCase {
    const char* what;
    Vector2 anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition;
    Rect expected; // in a parent rectangle (100, 200, 400, 800)
};

// Size is the anchors' span of the parent plus sizeDelta; the pivot then sits at the matching
// point between the anchors, moved by anchoredPosition. First row: the anchors meet at (300, 600),
// and half of 100 x 50 taken off gives (250, 575). Last row: a quarter of 800 plus 30 is 230 high,
// and with the pivot at the bottom it starts at 200 + 5 = 205.
const LayoutCase kLayouts[] = {
    {"centred point anchors, centred pivot",
     {0.5f, 0.5f},
     {0.5f, 0.5f},
     {0.5f, 0.5f},
     {100, 50},
     {0, 0},
     {250, 575, 100, 50}},
    {"centred anchors, pivot at the lower-left corner, offset",
     {0.5f, 0.5f},
     {0.5f, 0.5f},
     {0, 0},
     {100, 50},
     {10, -20},
     {310, 580, 100, 50}},
    {"anchored to the upper-right corner, pivot there",
     {1, 1},
     {1, 1},
     {1, 1},
     {80, 40},
     {-10, -10},
     {410, 950, 80, 40}},
    {"stretched over the parent", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {100, 200, 400, 800}},
    {"stretched with a margin of 20 on every side",
     {0, 0},
     {1, 1},
     {0.5f, 0.5f},
     {-40, -40},
     {0, 0},
     {120, 220, 360, 760}},
    {"stretched across the bottom quarter, fixed height",
     {0, 0},
     {1, 0.25f},
     {0.5f, 0},
     {0, 30},
     {0, 5},
     {100, 205, 400, 230}},
};

TEST(RectTransform, LaysOutByAnchorsPivotAndSize) {
    UiFixture f;
    for (const LayoutCase& c : kLayouts) {
        GameObject& object = f.host.GetScene().CreateObject(c.what);
        auto& rt = object.AddComponent<RectTransform>();
        rt.SetAnchors(c.anchorMin, c.anchorMax);
        rt.SetPivot(c.pivot);
        rt.SetSizeDelta(c.sizeDelta);
        rt.SetAnchoredPosition(c.anchoredPosition);
        ExpectRect(rt.LayoutIn({100, 200, 400, 800}), c.expected, c.what);
    }
}

TEST(RectTransform, NestsInItsParentAndTheCanvasAtTheRoot) {
    // Half the reference size in pixels, so a result left in pixels instead of canvas units would
    // be half as large as expected.
    UiFixture f({540, 960});
    GameObject& panel = f.host.GetScene().CreateObject("Panel", &f.canvas.GetTransform());
    auto& panelRect = panel.AddComponent<RectTransform>();
    panelRect.Stretch();
    // A plain object in between must pass its parent's rectangle through, or the bar would have
    // nothing to stretch across.
    GameObject& group = f.host.GetScene().CreateObject("Group", &panel.GetTransform()); // no RectTransform
    GameObject& bar = f.host.GetScene().CreateObject("Bar", &group.GetTransform());
    auto& barRect = bar.AddComponent<RectTransform>();
    // Stretched across the top edge: 1080 - 100 = 980 wide, centred so that 50 is left at each
    // side, and hanging 200 down from 1920 to 1720.
    barRect.SetAnchors({0, 1}, {1, 1});
    barRect.SetPivot({0.5f, 1});
    barRect.SetSizeDelta({-100, 200});
    ExpectRect(panelRect.CanvasRect(), {0, 0, 1080, 1920}, "the panel fills the canvas");
    ExpectRect(barRect.CanvasRect(), {50, 1720, 980, 200}, "a bar along the top, through a plain group");
}

// The game's canvases carry a RectTransform of their own. On a screen taller than the
// reference (a phone: 1170x2532 pixels, so about 1080x2337 canvas units) what a widget reports of
// its place must be where the canvas draws it, or taps aimed at it land beside it.
TEST(RectTransform, ReportsTheRectTheCanvasDrawsOnAScreenTallerThanTheReference) {
    UiFixture f({1170, 2532});
    f.canvas.GetGameObject().AddComponent<RectTransform>();
    GameObject& button = f.host.GetScene().CreateObject("Button", &f.canvas.GetTransform());
    auto& rect = button.AddComponent<RectTransform>();
    rect.SetSizeDelta({620, 170});
    rect.SetAnchoredPosition({0, -300});
    const std::span<const Canvas::DrawItem> drawn = f.canvas.BuildDrawList();
    ASSERT_EQ(drawn.size(), 1u);
    // No anchors or pivot are set, so this relies on both being centred by default: x is 540 - 310
    // = 230, and y drops 300 from the middle and then 85, half the height.
    ExpectRect(drawn[0].rect, {230, f.canvas.Size().y / 2 - 300 - 85, 620, 170},
               "drawn about the centre of the taller canvas");
    // Makes sure the canvas really grew past the 1920 reference; otherwise the comparison below
    // would prove little.
    EXPECT_GT(f.canvas.Size().y, 2300.0f);
    ExpectRect(rect.CanvasRect(), drawn[0].rect, "the widget's own rect");
    ExpectRect(f.canvas.GetGameObject().GetComponent<RectTransform>()->CanvasRect(), f.canvas.CanvasRect(),
               "the canvas's own RectTransform");
}

TEST(RectTransform, ScalesAroundItsPivotAndCarriesTheScaleToItsChildren) {
    UiFixture f;
    GameObject& popup = f.MakeRect("Popup", {100, 100, 400, 200});
    auto& popupRect = *popup.GetComponent<RectTransform>();
    // Moving the pivot from the corner to the centre would shift the popup, so the position is set
    // to its centre to match: 100 + 200 and 100 + 100.
    popupRect.SetPivot({0.5f, 0.5f});
    popupRect.SetAnchoredPosition({300, 200}); // centre stays at (300, 200)
    GameObject& button = f.MakeRect("Button", {0, 0, 100, 50}, &popup.GetTransform());
    auto& buttonRect = *button.GetComponent<RectTransform>();

    popup.GetTransform().SetLocalScale({0.5f, 0.5f, 1});
    // 400 x 200 halves to 200 x 100, and half of that taken from the centre (300, 200) gives the
    // corner (200, 150).
    ExpectRect(popupRect.CanvasRect(), {200, 150, 200, 100}, "half size, same centre");
    // The button's layout corner (100, 100) is 200 x 100 from the popup's centre: half of that.
    ExpectRect(buttonRect.CanvasRect(), {200, 150, 50, 25}, "the child follows the scale");

    popup.GetTransform().SetLocalScale({0, 0, 0});
    EXPECT_EQ(buttonRect.CanvasRect().width, 0);
    // The point tested is the pivot itself, the one spot the collapsed rectangle still touches.
    EXPECT_FALSE(buttonRect.CanvasRect().Contains({300, 200})) << "a popup scaled to nothing is never hit";
}

TEST(RectTransform, AnchoredPositionIsTheTransformsLocalPosition) {
    UiFixture f;
    GameObject& icon = f.MakeRect("Icon", {0, 0, 10, 10});
    // Written through the Transform and read back through the RectTransform: both must use one
    // stored position, or code moving either would leave the other behind.
    icon.GetTransform().SetLocalPosition({40, 60, 0});
    EXPECT_EQ(icon.GetComponent<RectTransform>()->AnchoredPosition(), (Vector2{40, 60}));
    ExpectRect(icon.GetComponent<RectTransform>()->CanvasRect(), {40, 60, 10, 10}, "moved by the transform");
}

} // namespace
} // namespace engine::test
