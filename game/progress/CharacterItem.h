#pragma once
// One character the hero can wear: a data asset among the built-in resources at
// "Character/<name>" (JSON), read anew on every Load. Its model template carries a ModelInfo
// (the hands that hold the weapon) and a CharacterModel (the hero's animated model). The
// unlock flag lives in the store under UnlockKey() as 1 or 0; the asset name (`name`, the file
// name) is what the current choice stores, the `id` only names the unlock key. Main thread.
//
//   { "id": "ninja",
//     "character": "Models/hero-ninja",          resource path of the model (a JSON object tree)
//     "height": 1.4,                             world units above the hero's feet for hit effects
//     "icon": "Art/icon-player-ninja.svg",       shop slot picture, 128 × 128
//     "childIcon": "Art/icon-player-ninja.svg",  the hero's icon on the level's progress bar
//     "pricePattern": { "type": "Coin", "value": 500 } }

#include "game/common/PricePattern.h"

#include "engine/core/Prefab.h"
#include "engine/render/Sprite.h"

#include <optional>
#include <string>
#include <string_view>

namespace game {

struct CharacterItem {
    static constexpr const char* Folder = "Character/";

    std::string name;            // asset name: the resource is Folder + name
    std::string id;              // suffix of the unlock key
    engine::PrefabRef character; // the model template
    float height = 0;            // world units
    engine::SpriteRef icon;
    engine::SpriteRef childIcon;
    PricePattern pricePattern{PriceType::Coin, 500};

    std::string UnlockKey() const { return "UnlockCharacterKey_" + id; }
    bool IsUnlock() const;
    void SetIsUnlock(bool unlocked) const;

    // The asset named `name`; nullopt (logged as "progress: ...") when it is missing or malformed.
    static std::optional<CharacterItem> Load(std::string_view name);
    static bool Exists(std::string_view name);
};

} // namespace game
