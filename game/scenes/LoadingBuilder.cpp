/*
 * Builds a hidden loading panel and hands its parts to a Loading component, which keeps pointers
 * to the texts, the bar and both buttons. No click handlers are attached here.
 */
#include "game/scenes/LoadingBuilder.h"
#include "game/scenes/UiColors.h"

namespace game {
namespace {

using engine::Color;
using engine::GameObject;

const Color kWarning{1, 0.45f, 0.45f};

} // namespace

Loading& LoadingBuilder::Build(UiFactory& ui, GameObject& canvas, std::string_view wayOutKey) {
    GameObject& root = ui.FullScreen("Loading", canvas);
    ui.Backdrop(root, 0.8f);
    Loading& loading = root.AddComponent<Loading>();
    loading.isInScene = true;
    GameObject& panel = ui.Panel("Panel", root, {0, 0}, {920, 860}).GetGameObject();
    loading.title = &ui.Label("Title", panel, {0, 320}, {800, 100}, Tr("loading.title"), 70, kGold);
    loading.songName = &ui.Label("Song", panel, {0, 220}, {800, 70}, "", 52);
    loading.fill = &ui.Bar("Progress", panel, {0, 90}, {760, 44}, Color(0.3f, 0.8f, 1.0f));
    // What Bar returns is the fill; its parent is the whole bar, which can be shown or hidden as
    // one. Without a parent the pointer stays null.
    loading.progressBar =
        loading.fill->GetTransform().Parent() ? &loading.fill->GetTransform().Parent()->GetGameObject() : nullptr;
    loading.text = &ui.Label("Percent", panel, {0, 10}, {400, 70}, "0%", 48);
    loading.message = &ui.Label("Message", panel, {0, -110}, {800, 110}, "", 40, kWarning);
    // Covers y from -10 to 130, the same area as the bar and the percentage, so it is readable
    // only while those are hidden.
    loading.reason = &ui.Label("Reason", panel, {0, 60}, {800, 140}, "", 44, kWarning);
    loading.backButton =
        &ui.MakeCancelButton("BackButton", panel, {-200, -300}, {340, 130}, Tr(wayOutKey), "Art/button-red.svg");
    loading.retryButton =
        &ui.MakeButton("RetryButton", panel, {200, -300}, {340, 130}, Tr("loading.retry"), "Art/button-green.svg");
    // Retry starts hidden, leaving the way out as the one button.
    loading.retryButton->GetGameObject().SetActive(false);
    root.SetActive(false);
    return loading;
}

} // namespace game
