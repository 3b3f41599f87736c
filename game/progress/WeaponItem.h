#pragma once
// One weapon the hero can carry: a data asset among the built-in resources at "Weapon/<name>"
// (JSON), read anew on every Load. It has a model for each hand; ModelInfo::ChangeWeapon puts
// copies of them under the character model's hands. The unlock flag lives in the store under
// UnlockKey() as 1 or 0; the asset name (`name`) is what the current choice stores, the `id`
// only names the unlock key. Main thread.
//
//   { "id": "blade",
//     "icon": {"path": "Art/weapon-blade.svg", "size": [96, 320]},   shop slot picture (or a path: 128 × 128)
//     "rightModel": "Models/weapon-blade-right",   resource paths of models (JSON object trees)
//     "leftModel": "Models/weapon-blade-left",
//     "pricePattern": { "type": "Coin", "value": 500 } }

#include "game/common/PricePattern.h"

#include "engine/core/Prefab.h"
#include "engine/render/Sprite.h"

#include <optional>
#include <string>
#include <string_view>

namespace game {

struct WeaponItem {
    static constexpr const char* Folder = "Weapon/";

    std::string name; // asset name: the resource is Folder + name
    std::string id;   // suffix of the unlock key
    engine::SpriteRef icon;
    engine::PrefabRef rightModel;
    engine::PrefabRef leftModel;
    PricePattern pricePattern{PriceType::Coin, 500};

    std::string UnlockKey() const { return "UnlockWeaponKey_" + id; }
    bool IsUnlock() const;
    void SetIsUnlock(bool unlocked) const;

    // The asset named `name`; nullopt (logged as "progress: ...") when it is missing or malformed.
    static std::optional<WeaponItem> Load(std::string_view name);
    static bool Exists(std::string_view name);
};

} // namespace game
