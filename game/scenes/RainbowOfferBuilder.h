#pragma once
// The menu's rainbow offer: the offer popup (hidden), and the rainbow timer DGManager, which
// survives scene loads. The main menu panel carries RainbowTime, which opens the popup.

#include "game/catalogue/Song.h"
#include "game/common/UIManager.h"

#include "engine/core/GameObject.h"

#include <vector>

namespace game {

class RainbowPopup;
class UiFactory;

struct RainbowOffer {
    RainbowPopup* popup = nullptr;
    std::vector<UIManager::PopupProperty> popups;
};

class RainbowOfferBuilder {
public:
    // The song asset of the rainbow song.
    static constexpr const char* kRainbowSong = "Song/rainbow-rush";

    // Nothing is built (logged) when the song does not load.
    static RainbowOffer Build(UiFactory& ui, engine::GameObject& canvas, SongRef rainbowSong);
    static SongRef LoadRainbowSong();
};

} // namespace game
