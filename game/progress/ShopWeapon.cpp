/*
 * Supplies the weapon side of ShopList: which weapon is current, how a choice is staged for saving
 * and how it is shown.
 */
#include "game/progress/ShopWeapon.h"

#include "game/progress/CharacterHolder.h"
#include "game/progress/DataManager.h"

namespace game {

std::string ShopWeapon::CurrentName() const { return DataManager::LoadCurrentWeapon().name; }

void ShopWeapon::StageWorn(engine::StoreWrites& commit, const WeaponItem& entry) const {
    DataManager::StageCurrentWeapon(commit, entry);
}

void ShopWeapon::Show(const WeaponItem& entry) {
    // Without a holder there is no preview to change, and the call does nothing.
    if (CharacterHolder* holder = CharacterHolder::Instance()) holder->InitWeapon(entry);
}

} // namespace game
