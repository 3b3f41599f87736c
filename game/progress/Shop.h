#pragma once
// The shop popup: two tabs (characters, weapons), each a paged list of slots, over the menu's
// hero preview. Hide goes back to the main menu panel. With too few diamonds for an item it
// offers free diamonds (FreeDiamondsPopup). Main thread only.

#include "game/common/UIPopup.h"

#include "engine/core/GameObject.h"

namespace game {

class Shop : public UIPopup {
public:
    // The two tabs: buttons whose `...On` highlight shows the open tab; tapping the open tab keeps it.
    engine::GameObject* weapon = nullptr;
    engine::GameObject* character = nullptr;
    engine::GameObject* weaponOn = nullptr;
    engine::GameObject* characterOn = nullptr;
    engine::GameObject* weaponList = nullptr;    // shown while the weapon tab is on
    engine::GameObject* characterList = nullptr; // shown while the character tab is on

    void ShowCharacters();
    void ShowWeapons();
    void OfferFreeDiamonds();

    bool WeaponsShown() const { return weaponList && weaponList->ActiveSelf(); }

    void Show() override;
    void Hide() override;

private:
    void ShowTab(bool characters);
};

} // namespace game
