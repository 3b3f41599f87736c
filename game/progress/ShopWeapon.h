#pragma once
// The shop's list of weapons: choosing one puts it in both hands of the menu's preview
// (CharacterHolder), which stores it as the current weapon for the next level.

#include "game/progress/ShopList.h"
#include "game/progress/WeaponItem.h"

namespace game {

class ShopWeapon : public ShopList<WeaponItem> {
protected:
    std::string CurrentName() const override;
    void Show(const WeaponItem& entry) override;
    void StageWorn(engine::StoreWrites& commit, const WeaponItem& entry) const override;
};

} // namespace game
