#pragma once
// The ad overlay of the desktop game (AdOverlay): a canvas above every other one, with the
// full-screen ad card (the promoted song, a count-down, the close button) and the banner strip
// at the bottom, both hidden until the ad screen shows something. Built once into the menu
// scene; it survives scene loads.

namespace game {

class SongTable;
class UiFactory;

class AdOverlayBuilder {
public:
    // The banner strip along the bottom of the screen, canvas units: screens keep what must be
    // seen above it.
    static constexpr float BannerHeight = 120;

    // The card promotes the table's songs in turn (none without a table).
    static void Build(UiFactory& ui, const SongTable* table);
};

} // namespace game
