#include "game/gameplay/StageComponents.h"

#include "game/gameplay/EnemySkeletal.h"
#include "game/gameplay/RainbowController.h"

#include "engine/anim/AnimatorController.h"
#include "engine/anim/AnimatorOverrideController.h"
#include "engine/assets/Resources.h"

#include "engine/anim/SkeletalPlayer.h"
#include "engine/anim/SkeletonData.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/ResourceRoots.h"
#include "engine/core/Log.h"
#include "engine/render/SpriteRenderer.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>

namespace game {
namespace {

using json = nlohmann::json;

constexpr float kMaxPropPixels = 2048; // a prop is rasterised at most this large each way

std::string Text(const json& fields, const char* key) {
    auto found = fields.find(key);
    return found != fields.end() && found->is_string() ? found->get<std::string>() : std::string();
}

void AddSkeletalPlayer(engine::GameObject& object, const json& fields) {
    auto& player = object.AddComponent<engine::SkeletalPlayer>();
    auto skeleton = fields.find("skeleton");
    // The player is already attached at this point, so an object without a skeleton field keeps an
    // empty one and nothing is logged.
    if (skeleton == fields.end()) return;
    if (engine::SkeletonDataRef data = engine::SkeletonData::FromJson(*skeleton, object.Name()))
        player.SetSkeleton(std::move(data));
    else
        engine::Log::Error("stage: \"{}\": its skeleton did not load", object.Name());
}

void AddEnemySkeletal(engine::GameObject& object, const json& fields) {
    auto& enemy = object.AddComponent<EnemySkeletal>();
    enemy.left = Text(fields, "left");
    enemy.right = Text(fields, "right");
    enemy.up = Text(fields, "up");
    enemy.down = Text(fields, "down");
    enemy.idle = Text(fields, "idle");
}

// "sets": override sets in timetable order (each as the opponent sets are authored), and
// "tints": one [r, g, b, a] per set. A set that does not load is logged and left out.
void AddRainbowController(engine::GameObject& object, const json& fields) {
    auto& controller = object.AddComponent<RainbowController>();
    auto resolve = [](std::string_view name) -> engine::AnimatorControllerRef {
        std::optional<json> data = engine::Resources::LoadJson(name);
        return data ? engine::AnimatorController::FromJson(*data, name) : nullptr;
    };
    if (auto sets = fields.find("sets"); sets != fields.end() && sets->is_array())
        for (const json& set : *sets) {
            if (auto loaded = engine::AnimatorOverrideController::FromJson(set, object.Name(), resolve))
                controller.enemy.push_back(std::move(loaded));
            else
                engine::Log::Error("stage: \"{}\": an animation set of the rainbow opponent did not load",
                                   object.Name());
        }
    if (auto tints = fields.find("tints"); tints != fields.end() && tints->is_array())
        for (const json& tint : *tints)
            if (tint.is_array() && tint.size() == 4 &&
                std::all_of(tint.begin(), tint.end(), [](const json& v) { return v.is_number(); }))
                controller.tints.push_back(
                    {tint[0].get<float>(), tint[1].get<float>(), tint[2].get<float>(), tint[3].get<float>()});
}

std::optional<float> Number(const json& fields, const char* key) {
    auto found = fields.find(key);
    return found != fields.end() && found->is_number() ? std::optional<float>(found->get<float>()) : std::nullopt;
}

// [x, y] or [r, g, b, a] of numbers, or nothing.
template <size_t N>
std::optional<std::array<float, N>> Numbers(const json& fields, const char* key) {
    auto found = fields.find(key);
    if (found == fields.end() || !found->is_array() || found->size() != N) return std::nullopt;
    std::array<float, N> values{};
    for (size_t i = 0; i < N; ++i) {
        if (!(*found)[i].is_number()) return std::nullopt;
        values[i] = (*found)[i].get<float>();
    }
    return values;
}

// A prop drawn from built-in art: "sprite" (an SVG or PNG resource path), "pixels" [w, h]
// (the size it is rasterised at; default 256 × 256), "width" (world units before the
// object's scale; default 1, the height follows the art), "color" [r, g, b, a] and "order"
// (sorting order). A prop whose art is missing, unsafe or not a resource is logged and left
// undrawn.
void AddSprite(engine::GameObject& object, const json& fields) {
    const std::string path = Text(fields, "sprite");
    if (path.empty() || !engine::ResourceRoots::IsSafePath(path) || !engine::Resources::Exists(path)) {
        engine::Log::Error("stage: \"{}\": its sprite \"{}\" is no built-in art", object.Name(), path);
        return;
    }
    const std::array<float, 2> pixels = Numbers<2>(fields, "pixels").value_or(std::array<float, 2>{256, 256});
    const float width = Number(fields, "width").value_or(1);
    if (!(pixels[0] >= 1 && pixels[1] >= 1 && pixels[0] <= kMaxPropPixels && pixels[1] <= kMaxPropPixels &&
          width > 0)) {
        engine::Log::Error("stage: \"{}\": its sprite size {} × {} px, {} units wide, is out of range", object.Name(),
                           pixels[0], pixels[1], width);
        return;
    }
    auto& renderer = object.AddComponent<engine::SpriteRenderer>(engine::MakeSprite(path, {pixels[0], pixels[1]}));
    renderer.SetPixelsPerUnit(pixels[0] / width);
    if (auto color = Numbers<4>(fields, "color"))
        renderer.SetColor({(*color)[0], (*color)[1], (*color)[2], (*color)[3]});
    if (auto order = Number(fields, "order")) renderer.SetSortingOrder(static_cast<int>(*order));
}

} // namespace

void StageComponents::Register() {
    engine::ComponentRegistry::RegisterOnce("SkeletalPlayer", AddSkeletalPlayer);
    engine::ComponentRegistry::RegisterOnce("EnemySkeletal", AddEnemySkeletal);
    engine::ComponentRegistry::RegisterOnce("RainbowController", AddRainbowController);
    engine::ComponentRegistry::RegisterOnce("Sprite", AddSprite);
}

} // namespace game
