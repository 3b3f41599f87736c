/*
 * Switches the shop between its character and weapon lists, keeping list and tab highlight in
 * step. The weapon list's active state is the only record of the open tab, so Show reads it to
 * reopen the tab that was left.
 */
#include "game/progress/Shop.h"

#include "game/common/UIManager.h"
#include "game/common/mainMenuPopup.h"
#include "game/progress/FreeDiamondsPopup.h"

namespace game {

void Shop::Show() {
    UIPopup::Show();
    if (WeaponsShown())
        ShowWeapons();
    else
        ShowCharacters();
}

void Shop::ShowCharacters() {
    ShowTab(true);
    if (characterList) characterList->SetActive(true);
    if (weaponList) weaponList->SetActive(false);
}

void Shop::ShowWeapons() {
    ShowTab(false);
    if (weaponList) weaponList->SetActive(true);
    if (characterList) characterList->SetActive(false);
}

void Shop::ShowTab(bool characters) {
    if (characterOn) characterOn->SetActive(characters);
    if (weaponOn) weaponOn->SetActive(!characters);
}

void Shop::OfferFreeDiamonds() { FreeDiamondsPopup::Offer(); }

void Shop::Hide() {
    UIManager::Instance().ShowPopup<mainMenuPopup>();
    UIPopup::Hide();
}

} // namespace game
