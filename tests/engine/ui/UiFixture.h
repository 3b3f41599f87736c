#pragma once
// A headless engine with a canvas at the root of the UI, and helpers that place widgets by
// their rectangle in canvas units (lower-left corner and size, y up).

#include "engine/core/Scene.h"
#include "engine/platform/HeadlessHost.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <string>

namespace engine::test {

struct UiFixture {
    explicit UiFixture(Vector2 screen = {1080, 1920}) : host(HeadlessHost::Options{.screenSize = screen}) {}

    GameObject& MakeRect(std::string name, Rect rect, Transform* parent = nullptr) {
        GameObject& object = host.GetScene().CreateObject(std::move(name), parent ? parent : &canvas.GetTransform());
        auto& rt = object.AddComponent<RectTransform>();
        rt.SetAnchors({0, 0}, {0, 0});
        rt.SetPivot({0, 0});
        rt.SetSizeDelta(rect.Size());
        rt.SetAnchoredPosition(rect.Min());
        return object;
    }

    // A button with its image (a raycast target) and a click counter.
    Button& MakeButton(std::string name, Rect rect, int& clicks, Transform* parent = nullptr) {
        GameObject& object = MakeRect(std::move(name), rect, parent);
        object.AddComponent<Image>();
        Button& button = object.AddComponent<Button>();
        button.onClick.AddListener([&clicks] { ++clicks; });
        return button;
    }

    // Canvas point to screen pixels (the screen's y runs down).
    Vector2 Screen(Vector2 canvasPoint) const { return canvas.CanvasToScreen(canvasPoint); }

    void TapCanvas(Vector2 canvasPoint) {
        host.Tap(Screen(canvasPoint));
        host.Step(2);
    }

    HeadlessHost host;
    Canvas& canvas = host.GetScene().CreateObject("Canvas").AddComponent<Canvas>();
};

} // namespace engine::test
