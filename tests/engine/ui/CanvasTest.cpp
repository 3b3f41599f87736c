/*
 * Checks how a canvas maps its reference area to a screen, in which order the canvases of a scene
 * are collected and what each of them draws. One scale factor links the two coordinate systems:
 * screen pixels divided by it give canvas units, with the y axis turned over. The fixture supplies
 * the main canvas, and the tests add further canvases or rectangles around it.
 */
#include "UiFixture.h"

#include <gtest/gtest.h>

namespace engine::test {
namespace {

// The expected scale is the smaller of width / 1080 and height / 1920, and the canvas size is the
// screen divided by it. For 720 x 1920 that is min(0.667, 1), so the height becomes 1920 / 0.667 =
// 2880.
struct ScreenCase {
    Vector2 screen;
    float scale;
    Vector2 canvasSize;
};

// The reference 1080 x 1920 area always fits whole; the canvas grows along the spare axis.
const ScreenCase kScreens[] = {
    {{1080, 1920}, 1.0f, {1080, 1920}},
    {{540, 960}, 0.5f, {1080, 1920}},          // the desktop window: same shape, half the pixels
    {{720, 1920}, 2.0f / 3, {1080, 2880}},     // narrower than 9:16: width matches, taller canvas
    {{1920, 1080}, 0.5625f, {3413.33f, 1920}}, // landscape: height matches, wider canvas
};

TEST(Canvas, ScalesTheReferenceSizeToFitTheScreen) {
    for (const ScreenCase& c : kScreens) {
        UiFixture f(c.screen);
        EXPECT_NEAR(f.canvas.ScaleFactor(), c.scale, 1e-5f) << c.screen.x << "x" << c.screen.y;
        EXPECT_NEAR(f.canvas.Size().x, c.canvasSize.x, 0.01f);
        EXPECT_NEAR(f.canvas.Size().y, c.canvasSize.y, 0.01f);
        // The tolerance only absorbs rounding; a canvas smaller than the reference on either axis
        // would cut off part of the layout.
        EXPECT_GE(f.canvas.Size().x, Canvas::kReferenceSize.x - 0.01f);
        EXPECT_GE(f.canvas.Size().y, Canvas::kReferenceSize.y - 0.01f);
    }
}

TEST(Canvas, ConvertsScreenPixelsWithYDownToCanvasUnitsWithYUp) {
    UiFixture f({540, 960});
    EXPECT_EQ(f.canvas.ScreenToCanvas({0, 960}), (Vector2{0, 0}));       // lower-left corner
    EXPECT_EQ(f.canvas.ScreenToCanvas({540, 0}), (Vector2{1080, 1920})); // upper-right corner
    // With a scale of 0.5, x is 135 / 0.5 = 270 and y is counted from the bottom: (960 - 240) /
    // 0.5 = 1440.
    EXPECT_EQ(f.canvas.ScreenToCanvas({135, 240}), (Vector2{270, 1440}));
    EXPECT_EQ(f.canvas.CanvasToScreen({270, 1440}), (Vector2{135, 240}));
}

TEST(Canvas, FollowsAScreenResize) {
    UiFixture f({540, 960});
    GameObject& centred = f.host.GetScene().CreateObject("Centred", &f.canvas.GetTransform());
    centred.AddComponent<RectTransform>().SetSizeDelta({1080, 1920});
    // No frame is stepped between the resize and the reading of the rectangle, so the layout must
    // follow the new size at once.
    f.host.GetInput().SetScreenSize({1920, 1080});
    // The 1080 x 1920 panel stays whole in the middle of the wider canvas.
    Rect rect = centred.GetComponent<RectTransform>()->CanvasRect();
    EXPECT_NEAR(rect.x, (3413.33f - 1080) / 2, 0.01f);
    EXPECT_NEAR(rect.y, 0, 0.01f);
    EXPECT_NEAR(rect.height, 1920, 0.01f);
}

TEST(Canvas, AddsOneEventSystemToTheScene) {
    UiFixture f;
    EXPECT_NE(f.canvas.GetComponent<EventSystem>(), nullptr);
    Canvas& overlay = f.host.GetScene().CreateObject("Overlay").AddComponent<Canvas>();
    EXPECT_EQ(overlay.GetComponent<EventSystem>(), nullptr) << "the scene already has one";
    EXPECT_EQ(EventSystem::Current(), f.canvas.GetComponent<EventSystem>());
}

TEST(Canvas, CollectsTheEnabledCanvasesOfTheSceneBySortingOrder) {
    UiFixture f;
    Scene& scene = f.host.GetScene();
    Canvas& popups = scene.CreateObject("Popups").AddComponent<Canvas>();
    popups.sortingOrder = 5;
    Canvas& hud = scene.CreateObject("Hud").AddComponent<Canvas>();
    hud.sortingOrder = -1;
    Canvas& hidden = scene.CreateObject("Hidden").AddComponent<Canvas>();
    auto collected = [] {
        std::vector<Canvas*> canvases;
        Canvas::CollectCanvases(canvases);
        return canvases;
    };
    // The main canvas and the hidden one get no order in this test; they fall between -1 and 5 and
    // keep the order in which they were made.
    EXPECT_EQ(collected(), (std::vector<Canvas*>{&hud, &f.canvas, &hidden, &popups}));
    hidden.GetGameObject().SetActive(false);
    popups.SetEnabled(false);
    EXPECT_EQ(collected(), (std::vector<Canvas*>{&hud, &f.canvas}));
    popups.SetEnabled(true);
    scene.Destroy(hud.GetGameObject());
    EXPECT_EQ(collected(), (std::vector<Canvas*>{&f.canvas, &popups})) << "a destroyed canvas is gone at once";
    f.host.Step();
    hidden.GetGameObject().SetActive(true);
    EXPECT_EQ(collected(), (std::vector<Canvas*>{&f.canvas, &hidden, &popups}));
}

TEST(Canvas, DrawListIsInTreeOrderAndSkipsInactiveObjects) {
    UiFixture f;
    GameObject& back = f.MakeRect("Back", {0, 0, 100, 100});
    f.MakeRect("BackChild", {0, 0, 10, 10}, &back.GetTransform());
    GameObject& hidden = f.MakeRect("Hidden", {0, 0, 100, 100});
    f.MakeRect("HiddenChild", {0, 0, 10, 10}, &hidden.GetTransform());
    f.MakeRect("Front", {0, 0, 100, 100});
    // Only the parent is switched off, yet its child has to vanish from the list too.
    hidden.SetActive(false);
    std::vector<std::string> names;
    for (const Canvas::DrawItem& item : f.canvas.BuildDrawList()) names.push_back(item.object->Name());
    EXPECT_EQ(names, (std::vector<std::string>{"Back", "BackChild", "Front"}));
}

} // namespace
} // namespace engine::test
