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

std::optional<Vector2> UiTest::CenterOfButton(std::string_view name) {
    Button* button = FindButton(name);
    if (!button) {
        Log::Error("ui: no active button named \"{}\" on a canvas", name);
        return std::nullopt;
    }
    return ScreenCenter(*button);
}

ObjectId UiTest::FindButtonId(std::string_view name) {
    Button* button = FindButton(name);
    return button ? button->Id() : ObjectId{};
}

int64_t UiTest::ClickCount() {
    EventSystem* events = EventSystem::Current();
    return events ? events->ClickCount() : 0;
}

ObjectId UiTest::LastClickedId() {
    EventSystem* events = EventSystem::Current();
    return events ? events->LastClicked().Id() : ObjectId{};
}

} // namespace engine
