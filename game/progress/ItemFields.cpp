/*
 * Turns members of a JSON asset into ids, numbers, sprites, model prefabs and prices. The public
 * readers look members up through Member and check the shape before converting, since a conversion
 * from the wrong JSON type would throw. A reader that returns false has logged the reason and left
 * its output as the caller passed it.
 */
#include "game/progress/ItemFields.h"

#include "game/progress/ModelComponents.h"

#include "engine/assets/JsonPrefab.h"
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"

#include <cmath>
#include <limits>

namespace game {
namespace {

using engine::Log;
using json = nlohmann::json;

// The member, or null when it is absent (a null member reads as absent too).
const json* Member(const json& asset, std::string_view key) {
    auto found = asset.find(key);
    return found == asset.end() || found->is_null() ? nullptr : &*found;
}

// Absence counts as success and leaves the output alone. Callers that require a path pass in an
// empty string and test whether it is still empty afterwards.
bool ReadPath(const json& asset, std::string_view key, std::string_view source, std::string& out) {
    const json* value = Member(asset, key);
    if (!value) return true;
    if (!value->is_string() || value->get<std::string>().empty()) {
        Log::Error("progress: {}: \"{}\" must be a resource path", source, key);
        return false;
    }
    out = value->get<std::string>();
    return true;
}

// Unlike the text overload, this one refuses an absent path: by this point the caller has already
// found a sprite entry.
bool ReadPath(const json& asset, std::string_view key, std::string_view source, engine::SpriteRef& out,
              engine::Vector2 pixels) {
    std::string path;
    if (!ReadPath(asset, key, source, path)) return false;
    if (path.empty()) {
        Log::Error("progress: {}: \"{}\" must be a resource path", source, key);
        return false;
    }
    out = engine::MakeSprite(std::move(path), pixels);
    return true;
}

} // namespace

bool ItemFields::ReadId(const json& asset, std::string_view source, std::string& out) {
    const json* value = Member(asset, "id");
    if (!value || !value->is_string() || value->get<std::string>().empty()) {
        Log::Error("progress: {}: \"id\" must be a non-empty text", source);
        return false;
    }
    out = value->get<std::string>();
    return true;
}

bool ItemFields::ReadFloat(const json& asset, std::string_view key, std::string_view source, float& out) {
    const json* value = Member(asset, key);
    if (!value) return true;
    // The size is compared as a double before narrowing, so 1e39, which a float cannot hold, is
    // refused rather than converted out of range.
    if (!value->is_number() || std::abs(value->get<double>()) > std::numeric_limits<float>::max()) {
        Log::Error("progress: {}: \"{}\" must be a number", source, key);
        return false;
    }
    out = value->get<float>();
    return true;
}

bool ItemFields::ReadSprite(const json& asset, std::string_view key, std::string_view source, engine::SpriteRef& out) {
    const json* value = Member(asset, key);
    if (!value) {
        // Absence clears the sprite, where ReadFloat and ReadPrice keep the caller's default.
        out = nullptr;
        return true;
    }
    // A path alone is a square icon; {"path", "size": [w, h]} gives other art its pixel size.
    if (value->is_string()) return ReadPath(asset, key, source, out, {IconPixels, IconPixels});
    const json* size = value->is_object() ? Member(*value, "size") : nullptr;
    // The order of the tests matters: type and length are proven before an element is indexed or
    // converted. Both sides must be above 0 and below 1e6, so [128, 0] is refused. A value that is
    // neither text nor object leaves size null and fails here too.
    const bool sizeOk = size && size->is_array() && size->size() == 2 && (*size)[0].is_number() &&
                        (*size)[1].is_number() && (*size)[0].get<double>() > 0 && (*size)[1].get<double>() > 0 &&
                        (*size)[0].get<double>() < 1e6 && (*size)[1].get<double>() < 1e6;
    if (!sizeOk) {
        Log::Error("progress: {}: \"{}\" must be a resource path or {{\"path\", \"size\": [w, h]}}", source, key);
        return false;
    }
    return ReadPath(*value, "path", source, out, {(*size)[0].get<float>(), (*size)[1].get<float>()});
}

bool ItemFields::ReadModel(const json& asset, std::string_view key, std::string_view source, engine::PrefabRef& out) {
    std::string path;
    if (!ReadPath(asset, key, source, path)) return false;
    if (path.empty()) {
        Log::Error("progress: {}: \"{}\" must name a model", source, key);
        return false;
    }
    std::optional<json> tree = engine::Resources::LoadJson(path);
    if (!tree) {
        Log::Error("progress: {}: its \"{}\" model \"{}\" did not load", source, key, path);
        return false;
    }
    // Registration comes before FromJson, which needs the component types to build the objects the
    // tree describes.
    ModelComponents::Register();
    engine::JsonPrefab::Loaded model = engine::JsonPrefab::FromJson(*tree, path);
    if (!model.Ok()) {
        Log::Error("progress: {}: its \"{}\" model \"{}\" is not usable", source, key, path);
        return false;
    }
    // Assigned only after the model proved usable, so a failed load never replaces a prefab the
    // caller already had.
    out = std::move(model.prefab);
    return true;
}

bool ItemFields::ReadPrice(const json& asset, std::string_view source, PricePattern& out) {
    const json* value = Member(asset, "pricePattern");
    if (!value) return true;
    const json* type = value->is_object() ? Member(*value, "type") : nullptr;
    const json* price = value->is_object() ? Member(*value, "value") : nullptr;
    // Both members are judged before either is stored, so a bad value cannot leave a new type
    // beside an old price. The price must be written as an integer: 50 passes, 50.0 does not, and
    // the upper limit keeps the int32_t read below exact.
    const bool typeOk = type && type->is_string() && (*type == "Coin" || *type == "Ads");
    const bool valueOk = price && price->is_number_integer() && price->get<int64_t>() >= 0 &&
                         price->get<int64_t>() <= std::numeric_limits<int32_t>::max();
    if (!typeOk || !valueOk) {
        Log::Error("progress: {}: \"pricePattern\" must be {{\"type\": \"Coin\" or \"Ads\", \"value\": diamonds >= 0}}",
                   source);
        return false;
    }
    // typeOk has already limited the text to two spellings, so anything but "Coin" is "Ads" here.
    out.type = *type == "Coin" ? PriceType::Coin : PriceType::Ads;
    out.value = price->get<int32_t>();
    return true;
}

} // namespace game
