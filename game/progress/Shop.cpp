#include "game/progress/Shop.h"

#include "game/common/UIManager.h"
#include "game/common/mainMenuPopup.h"


namespace game {

void Shop::Show() {
    UIPopup::Show();
    if (notEnough) notEnough->SetActive(false);
    if (WeaponsShown()) ShowWeapons();
    else ShowCharacters();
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

void Shop::OfferFreeDiamonds() {
    if (notEnough) notEnough->SetActive(true);
}

void Shop::Hide() {
    UIManager::Instance().ShowPopup<mainMenuPopup>();
    UIPopup::Hide();
}

} // namespace game
