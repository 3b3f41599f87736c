#pragma once
// Readers of the fields that character and weapon assets share: texts, world-unit numbers,
// sprites (a resource path of a square icon, or a path with its pixel size), model templates
// (a resource path of a JSON object tree under "Models/", whose component types
// ModelComponents registers) and the price. Asset files are outside data: a field of the
// wrong shape is logged as "progress: <source>: ..." and the read fails, so the caller can
// refuse the asset. Loading steps only, main thread.

#include "game/common/PricePattern.h"

#include "engine/core/Prefab.h"
#include "engine/render/Sprite.h"

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

namespace game {

class ItemFields {
public:
    static constexpr float IconPixels = 128;

    // A required non-empty text.
    static bool ReadId(const nlohmann::json& asset, std::string_view source, std::string& out);
    // An optional number; absent keeps `out`.
    static bool ReadFloat(const nlohmann::json& asset, std::string_view key, std::string_view source, float& out);
    // An optional sprite: a resource path (a square icon of IconPixels) or {"path", "size": [w, h]}
    // in pixels; absent or null is no sprite.
    static bool ReadSprite(const nlohmann::json& asset, std::string_view key, std::string_view source,
                           engine::SpriteRef& out);
    // A required model template, loaded from its resource.
    static bool ReadModel(const nlohmann::json& asset, std::string_view key, std::string_view source,
                          engine::PrefabRef& out);
    // An optional {"type": "Coin" | "Ads", "value": diamonds}; absent keeps `out`.
    static bool ReadPrice(const nlohmann::json& asset, std::string_view source, PricePattern& out);
};

} // namespace game
