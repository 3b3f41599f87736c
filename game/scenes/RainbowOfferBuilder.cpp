/*
 * Makes the rainbow offer around one shared song. LoadRainbowSong reads the song, and Build hands
 * it both to the hidden popup and to the DGManager timer, so the two refer to the same Song
 * object. A null song yields an offer with a null popup and an empty popup list, so callers must
 * check the pointer before using it.
 */
#include "game/scenes/RainbowOfferBuilder.h"

#include "game/menu/DGManager.h"
#include "game/menu/RainbowPopup.h"
#include "game/scenes/UiColors.h"
#include "game/scenes/UiFactory.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"

namespace game {
namespace {

RainbowPopup& BuildPopup(UiFactory& ui, engine::GameObject& canvas, SongRef song) {
    RainbowPopup& popup = ui.PopupRoot<RainbowPopup>(canvas, "RainbowPopup");
    engine::GameObject& root = popup.GetGameObject();
    popup.song = song;
    engine::GameObject& panel = ui.Panel("Panel", root, {0, 0}, {920, 1180}).GetGameObject();
    ui.Picture("Rainbow", panel, {0, 300}, {640, 360}, "Art/rainbow-offer.svg");
    ui.Label("Title", panel, {0, 60}, {840, 100}, Tr("rainbow.title"), 76, kGold);
    ui.Label("Song", panel, {0, -30}, {840, 70}, song->nameSong, 50);
    ui.Label("Hint", panel, {0, -100}, {840, 60}, Tr("rainbow.hint"), 36, kSoft);
    popup.btnWatch = &ui.MakeButton("WatchButton", panel, {0, -240}, {560, 140}, "", "Art/button-green.svg");
    ui.Picture("AdIcon", popup.btnWatch->GetGameObject(), {-190, 0}, {96, 96}, "Art/icon-ad.svg");
    ui.Caption(*popup.btnWatch, "Watch", Tr("rainbow.watch"), 54, -100);
    popup.play = &ui.MakeButton("PlayButton", panel, {0, -240}, {560, 140}, Tr("menu.play"), "Art/button-green.svg");
    // Play sits exactly where Watch does, at {0, -240} with the same size, so only one of the two
    // may be active at a time.
    popup.play->GetGameObject().SetActive(false); // offered through the ad only
    ui.MakeCancelButton("CloseButton", panel, {0, -430}, {420, 120}, Tr("common.close"), "Art/button-red.svg")
        .onClick.AddListener([&popup] { popup.Close(); });
    root.SetActive(false);
    return popup;
}

} // namespace

SongRef RainbowOfferBuilder::LoadRainbowSong() {
    std::optional<Song> song = Song::Load(kRainbowSong);
    if (!song) {
        engine::Log::Error("menu: the rainbow song \"{}\" did not load; no rainbow offer this run", kRainbowSong);
        return nullptr;
    }
    return std::make_shared<Song>(*song);
}

RainbowOffer RainbowOfferBuilder::Build(UiFactory& ui, engine::GameObject& canvas, SongRef rainbowSong) {
    RainbowOffer offer;
    // BuildPopup reads the song's name without a check, so a null song has to stop here.
    if (!rainbowSong) return offer;
    offer.popup = &BuildPopup(ui, canvas, rainbowSong);
    offer.popups.push_back(UIManager::PopupProperty::InScene(*offer.popup));
    DGManager& timer = canvas.GetScene().CreateObject("DGManager").AddComponent<DGManager>();
    // Moved only now: the popup took its own copy of the reference above, and moving earlier would
    // have passed it null.
    timer.rainbowSong = std::move(rainbowSong);
    return offer;
}

} // namespace game
