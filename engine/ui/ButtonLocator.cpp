/*
 * Searches the canvases' draw lists for a button by object name or label, so the search follows
 * the order in which things are drawn. It also converts a widget's centre to screen pixels, where
 * a tap can be aimed.
 */
#include "engine/ui/ButtonLocator.h"

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"

#include <vector>

namespace engine {
namespace {

// Canvases come in sortingOrder and their items in drawing order, so each later match replaces the
// earlier one and the last is on top.
template <typename Matches>
Button* Topmost(Matches matches) {
    std::vector<Canvas*> canvases;
    Canvas::CollectCanvases(canvases);
    Button* topmost = nullptr;
    for (Canvas* canvas : canvases)
        for (const Canvas::DrawItem& item : canvas->BuildDrawList())
            if (auto* button = item.object->GetComponent<Button>(); button && matches(*item.object)) topmost = button;
    return topmost;
}

// The whole text must be equal, case included; a hidden or disabled Text does not count.
bool HasLabel(const GameObject& object, std::string_view label) {
    std::vector<Text*> texts;
    object.GetComponentsInChildren<Text>(texts);
    for (const Text* text : texts)
        if (text->IsActiveAndEnabled() && text->GetText() == label) return true;
    return false;
}

} // namespace

Button* ButtonLocator::Find(std::string_view target) {
    if (target.starts_with('#')) return FindByName(target.substr(1));
    return FindByLabel(target);
}

Button* ButtonLocator::FindByName(std::string_view name) {
    return Topmost([name](const GameObject& object) { return object.Name() == name; });
}

Button* ButtonLocator::FindByLabel(std::string_view label) {
    return Topmost([label](const GameObject& object) { return HasLabel(object, label); });
}

std::optional<Vector2> ButtonLocator::ScreenCenter(const Component& widget) {
    const auto* rect = widget.GetComponent<RectTransform>();
    const auto* canvas = widget.GetGameObject().GetComponentInParent<Canvas>();
    if (!rect || !canvas) return std::nullopt;
    return canvas->CanvasToScreen(rect->CanvasRect().Center());
}

} // namespace engine
