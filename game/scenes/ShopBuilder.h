#pragma once
// The menu's shop popup, built hidden into a canvas: a tab for characters and one for weapons,
// each a paged grid of slots with dots under it; and above it the free-diamond offer
// (FreeDiamondsPopup), shown when an item or a song costs more than the balance. Build it after
// the song menu so that the offer is drawn above both. The popup manager of the scene
// registers what this returns.

#include "game/common/UIManager.h"

#include "engine/core/GameObject.h"

#include <vector>

namespace game {

class FreeDiamondsPopup;
class Shop;
class UiFactory;

struct ShopUi {
    Shop* shop = nullptr;
    std::vector<UIManager::PopupProperty> popups;
};

class ShopBuilder {
public:
    // The items on sale, in display order; the first of each list is free.
    static constexpr const char* kCharacters[] = {"default", "surfer", "ninja", "samurai",
                                                  "robot",   "astro",  "punk",  "rockstar"};
    static constexpr const char* kWeapons[] = {"default", "stick",  "mic",    "hammer",
                                               "blade",   "guitar", "keytar", "neon-rod"};

    static ShopUi Build(UiFactory& ui, engine::GameObject& canvas);

private:
    static FreeDiamondsPopup& BuildFreeDiamonds(UiFactory& ui, engine::GameObject& canvas);
};

} // namespace game
