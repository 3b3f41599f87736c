/*
 * Assembles a popup from a backdrop, a panel with three text lines and an OK button that closes
 * it. The three labels start empty; the popup component keeps pointers to them so that their text
 * can be filled in later.
 */
#include "game/scenes/NoticePopupBuilder.h"

#include "game/common/UIAnimation.h"
#include "game/scenes/UiColors.h"

namespace game {

NoticePopup& NoticePopupBuilder::Build(UiFactory& ui, engine::GameObject& canvas) {
    engine::GameObject& root = ui.FullScreen("NoticePopup", canvas);
    ui.Backdrop(root);
    NoticePopup& popup = root.AddComponent<NoticePopup>();
    popup.isInScene = true;
    root.AddComponent<UIAnimation>();
    engine::GameObject& panel = ui.Panel("Panel", root, {0, 0}, {940, 620}).GetGameObject();
    popup.title = &ui.Label("Title", panel, {0, 200}, {860, 100}, "", 64, kGold);
    popup.meaning = &ui.Label("Meaning", panel, {0, 70}, {860, 70}, "", 40);
    popup.reason = &ui.Label("Reason", panel, {0, -20}, {860, 70}, "", 40);
    ui.MakeCancelButton("OkButton", panel, {0, -180}, {360, 130}, Tr("common.ok"), "Art/button-green.svg")
        .onClick.AddListener([&popup] { popup.Close(); });
    // Hidden last, once the children and the pointers to them are in place.
    root.SetActive(false);
    return popup;
}

} // namespace game
