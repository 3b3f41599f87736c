/*
 * Reads a character from its JSON resource and keeps its unlock flag in the key-value store. Load
 * builds the item field by field and returns it only when every read succeeds; its id then decides
 * which store key IsUnlock and SetIsUnlock use.
 */
#include "game/progress/CharacterItem.h"

#include "game/progress/ItemFields.h"

#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/store/KeyValueStore.h"

namespace game {

bool CharacterItem::IsUnlock() const { return engine::Store().GetInt(UnlockKey(), 0) == 1; }
// Const because only the store changes; other copies with the same id see the new flag at once.
void CharacterItem::SetIsUnlock(bool unlocked) const { engine::Store().SetInt(UnlockKey(), unlocked ? 1 : 0); }

bool CharacterItem::Exists(std::string_view name) {
    return !name.empty() && engine::Resources::Exists(std::string(Folder) + std::string(name));
}

std::optional<CharacterItem> CharacterItem::Load(std::string_view name) {
    const std::string source = std::string(Folder) + std::string(name);
    std::optional<nlohmann::json> asset = engine::Resources::LoadJson(source);
    if (!asset) return std::nullopt;
    if (!asset->is_object()) {
        engine::Log::Error("progress: {}: a character asset is a JSON object", source);
        return std::nullopt;
    }
    CharacterItem item;
    item.name = std::string(name);
    // The chain stops at the first failed read and leaves the item half filled, so it must not be
    // returned then.
    const bool ok = ItemFields::ReadId(*asset, source, item.id) &&
                    ItemFields::ReadModel(*asset, "character", source, item.character) &&
                    ItemFields::ReadFloat(*asset, "height", source, item.height) &&
                    ItemFields::ReadSprite(*asset, "icon", source, item.icon) &&
                    ItemFields::ReadSprite(*asset, "childIcon", source, item.childIcon) &&
                    ItemFields::ReadPrice(*asset, source, item.pricePattern);
    if (!ok) return std::nullopt;
    return item;
}

} // namespace game
