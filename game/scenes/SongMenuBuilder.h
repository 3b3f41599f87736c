#pragma once
// The song menu page of the menu scene: a title and a back button, the mod row (ModMenu over
// a horizontal scroll list of tabs) and the song list (SongMenu over a vertical scroll list
// of song cards with their picture or generated cover, name, best score, difficulty arrows,
// and Play, or Buy 200 and Try). Built into a full-screen node of the canvas. Layout values
// are canvas units (1080 × 1920, y up).

#include "game/catalogue/SongTable.h"
#include "game/scenes/AdOverlayBuilder.h"

#include "engine/core/GameObject.h"

#include <memory>

namespace engine {
class Button;
}

namespace game {

class ModMenu;
class SongMenu;
class UiFactory;

struct SongMenuPage {
    engine::GameObject* root = nullptr;
    ModMenu* modMenu = nullptr;
    SongMenu* songMenu = nullptr;
    engine::Button* backButton = nullptr;
};

class SongMenuBuilder {
public:
    static constexpr float TabRowHeight = 120;
    static constexpr float SongListWidth = 1000;
    // The list runs from under the tab row down to just above the banner, so that its last
    // card, scrolled to the end, is never under the banner.
    static constexpr float SongListTop = 585;
    static constexpr float SongListBottom = -960 + AdOverlayBuilder::BannerHeight + 10;

    static SongMenuPage Build(UiFactory& ui, engine::GameObject& parent, std::shared_ptr<SongTable> table);
};

} // namespace game
