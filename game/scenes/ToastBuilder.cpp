#include "game/scenes/ToastBuilder.h"

#include "engine/ui/Canvas.h"

namespace game {
namespace {

constexpr float kStripAlpha = 0.96f;
const engine::Color kStripColor{0.12f, 0.09f, 0.26f, kStripAlpha};
// Low on the screen, clear of the main menu's last row of buttons and of the banner below.
constexpr engine::Vector2 kPosition{0, -780};
constexpr engine::Vector2 kSize{1040, 110};
constexpr float kFontSize = 40;

} // namespace

Toast& ToastBuilder::Build(UiFactory& ui) {
    engine::GameObject& canvas = ui.Canvas("ToastCanvas");
    canvas.GetComponent<engine::Canvas>()->sortingOrder = SortingOrder;
    engine::GameObject& root = ui.FullScreen("Toast", canvas);
    Toast& toast = root.AddComponent<Toast>();
    toast.strip = &ui.Panel("Strip", root, kPosition, kSize);
    toast.strip->SetColor(kStripColor);
    toast.strip->SetRaycastTarget(false);
    toast.stripAlpha = kStripAlpha;
    toast.label = &ui.Label("Text", toast.strip->GetGameObject(), {0, 0}, {kSize.x - 60, kSize.y - 20}, "", kFontSize);
    root.SetActive(false);
    return toast;
}

} // namespace game
