/*
 * Ties the shop list to the character choice: the name comes from the store, a worn entry joins
 * the caller's commit, and showing one goes through the preview.
 */
#include "game/progress/CharacterShop.h"

#include "game/progress/CharacterHolder.h"
#include "game/progress/DataManager.h"

namespace game {

std::string CharacterShop::CurrentName() const { return DataManager::LoadCurrentCharacter().name; }

void CharacterShop::StageWorn(engine::StoreWrites& commit, const CharacterItem& entry) const {
    DataManager::StageCurrentCharacter(commit, entry);
}

void CharacterShop::Show(const CharacterItem& entry) {
    if (CharacterHolder* holder = CharacterHolder::Instance()) holder->InitModel(entry);
}

} // namespace game
