/*
 * Builds the ad canvas with its two parts, a full-screen card and a bottom banner, and hands
 * AdOverlay pointers to the pieces it changes while running. Labels made with empty text are
 * filled in later through those pointers, while the translated ones are set here. Both parts are
 * switched off once built.
 */
#include "game/scenes/AdOverlayBuilder.h"

#include "game/ads/AdOverlay.h"
#include "game/catalogue/SongTable.h"
#include "game/scenes/UiColors.h"
#include "game/scenes/UiFactory.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace game {
namespace {

// Drawn above every other canvas of every scene: it survives scene loads.
constexpr int kAdOverlaySortingOrder = 1000;

} // namespace

void AdOverlayBuilder::Build(UiFactory& ui, const SongTable* table) {
    engine::GameObject& root = ui.Canvas("AdOverlay");
    root.GetComponent<engine::Canvas>()->sortingOrder = kAdOverlaySortingOrder;
    AdOverlay& overlay = root.AddComponent<AdOverlay>();
    overlay.canvas = root.GetComponent<engine::Canvas>();
    // Names are gathered mod by mod in table order, and empty song references are skipped. Without
    // a table the list stays empty.
    if (table)
        for (const SongTable::Mod& mod : table->mod)
            for (const SongRef& song : mod.songs)
                if (song) overlay.songs.push_back(song->nameSong);

    engine::GameObject& card = ui.FullScreen("AdCard", root);
    ui.Backdrop(card, 0.92f);
    ui.Panel("Frame", card, {0, 60}, {900, 1200});
    ui.Picture("Art", card, {0, 330}, {360, 360}, "Art/diamond.svg");
    overlay.kind = &ui.Label("Kind", card, {0, 600}, {800, 70}, "", 44, engine::Color(0.7f, 0.8f, 1.0f));
    ui.Label("Pitch", card, {0, 70}, {820, 80}, Tr("ad.pitch"), 44);
    overlay.headline = &ui.Label("Song", card, {0, -40}, {820, 110}, "", 76, kGold);
    ui.Label("Offer", card, {0, -150}, {820, 70}, Tr("ad.offer"), 36, engine::Color(0.8f, 0.8f, 0.8f));
    overlay.countdown = &ui.Label("Countdown", card, {0, -300}, {800, 80}, "", 52);
    engine::Button& close = ui.MakeButton("CloseAdButton", card, {0, -450}, {560, 120}, AdOverlay::CloseText(false),
                                          "Art/button-red.svg"); // the overlay words it per ad
    // The overlay gets both the button's object and the text inside it, so it can show or hide the
    // button apart from changing its words.
    overlay.closeButton = &close.GetGameObject();
    overlay.closeLabel = close.GetGameObject().GetComponentInChildren<engine::Text>();
    card.SetActive(false);

    engine::GameObject& banner = ui.Node("AdBanner", root, {0, 0}, {0, BannerHeight});
    engine::RectTransform* strip = banner.GetComponent<engine::RectTransform>();
    // Both anchors lie on the bottom edge and span its full width, so the width of 0 given above
    // means no difference from the parent's width. With the pivot's y at 0 the strip grows upwards
    // from that edge and covers 0 to BannerHeight, here 0 to 120.
    strip->SetAnchors({0, 0}, {1, 0});
    strip->SetPivot({0.5f, 0});
    strip->SetAnchoredPosition({0, 0});
    ui.Panel("Strip", banner, {0, 0}, {1080, BannerHeight}).GetComponent<engine::RectTransform>()->Stretch();
    ui.Label("Text", banner, {0, 0}, {1000, 100}, Tr("ad.banner"), 38, kGold);
    banner.SetActive(false);
    overlay.card = &card;
    overlay.banner = &banner;
}

} // namespace game
