#pragma once
// The shop's list of characters: choosing one dresses the menu's preview (CharacterHolder),
// which stores it as the current character for the next level.

#include "game/progress/CharacterItem.h"
#include "game/progress/ShopList.h"

namespace game {

class CharacterShop : public ShopList<CharacterItem> {
protected:
    std::string CurrentName() const override;
    void Show(const CharacterItem& entry) override;
    void StageWorn(engine::StoreWrites& commit, const CharacterItem& entry) const override;
};

} // namespace game
