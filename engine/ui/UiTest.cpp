/*
 * Finds a named button in the canvases' draw lists and turns it into the object id and screen
 * point that ClickButton needs. AimAt chains the two lookups and logs one error when either gives
 * nothing.
 */
#include "engine/ui/UiTest.h"

#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"

#include <vector>

namespace engine {

Button* UiTest::FindButton(std::string_view name) {
    std::vector<Canvas*> canvases;
    Canvas::CollectCanvases(canvases);
    Button* topmost = nullptr;
    // The search does not stop at the first match: a later item replaces an earlier one, which is
    // what makes the result the topmost button.
    for (Canvas* canvas : canvases)
        for (const Canvas::DrawItem& item : canvas->BuildDrawList())
            if (item.object->Name() == name)
                if (auto* button = item.object->GetComponent<Button>()) topmost = button;
    return topmost;
}

std::optional<Vector2> UiTest::ScreenCenter(const Component& widget) {
    const auto* rect = widget.GetComponent<RectTransform>();
    const auto* canvas = widget.GetGameObject().GetComponentInParent<Canvas>();
    if (!rect || !canvas) return std::nullopt;
    return canvas->CanvasToScreen(rect->CanvasRect().Center());
}

std::optional<UiTest::Aim> UiTest::AimAt(std::string_view buttonName) {
    Button* button = FindButton(buttonName);
    std::optional<Vector2> center = button ? ScreenCenter(*button) : std::nullopt;
    if (!center) {
        Log::Error("ui: no active button named \"{}\" on a canvas", buttonName);
        return std::nullopt;
    }
    return Aim{button->Id(), *center};
}

} // namespace engine
