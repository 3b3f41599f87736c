/*
 * Loads a weapon from its JSON asset by passing each field to ItemFields, and keeps its unlock
 * flag in the key-value store. The flag is not part of the loaded item: it is read from the store
 * on each query.
 */
#include "game/progress/WeaponItem.h"

#include "game/progress/ItemFields.h"

#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/store/KeyValueStore.h"

namespace game {

// A key never written reads as 0, so a weapon starts locked.
bool WeaponItem::IsUnlock() const { return engine::Store().GetInt(UnlockKey(), 0) == 1; }
void WeaponItem::SetIsUnlock(bool unlocked) const { engine::Store().SetInt(UnlockKey(), unlocked ? 1 : 0); }

bool WeaponItem::Exists(std::string_view name) {
    return !name.empty() && engine::Resources::Exists(std::string(Folder) + std::string(name));
}

std::optional<WeaponItem> WeaponItem::Load(std::string_view name) {
    const std::string source = std::string(Folder) + std::string(name);
    std::optional<nlohmann::json> asset = engine::Resources::LoadJson(source);
    if (!asset) return std::nullopt;
    if (!asset->is_object()) {
        engine::Log::Error("progress: {}: a weapon asset is a JSON object", source);
        return std::nullopt;
    }
    WeaponItem item;
    item.name = std::string(name);
    // && stops at the first field that fails, so later models are not loaded. The id and both
    // models are required; without a "pricePattern" the default of 500 Coin stays.
    const bool ok = ItemFields::ReadId(*asset, source, item.id) &&
                    ItemFields::ReadSprite(*asset, "icon", source, item.icon) &&
                    ItemFields::ReadModel(*asset, "rightModel", source, item.rightModel) &&
                    ItemFields::ReadModel(*asset, "leftModel", source, item.leftModel) &&
                    ItemFields::ReadPrice(*asset, source, item.pricePattern);
    if (!ok) return std::nullopt;
    return item;
}

} // namespace game
