#include "game/gameplay/StageComponents.h"

#include "game/gameplay/EnemySkeletal.h"
#include "game/gameplay/RainbowController.h"

#include "engine/anim/AnimatorController.h"
#include "engine/anim/AnimatorOverrideController.h"
#include "engine/assets/Resources.h"

#include "engine/anim/SkeletalPlayer.h"
#include "engine/anim/SkeletonData.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <optional>
#include <string>

namespace game {
namespace {

using json = nlohmann::json;

std::string Text(const json& fields, const char* key) {
    auto found = fields.find(key);
    return found != fields.end() && found->is_string() ? found->get<std::string>() : std::string();
}

void AddSkeletalPlayer(engine::GameObject& object, const json& fields) {
    auto& player = object.AddComponent<engine::SkeletalPlayer>();
    auto skeleton = fields.find("skeleton");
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
                engine::Log::Error("stage: \"{}\": an animation set of the rainbow opponent did not load", object.Name());
        }
    if (auto tints = fields.find("tints"); tints != fields.end() && tints->is_array())
        for (const json& tint : *tints)
            if (tint.is_array() && tint.size() == 4 && std::all_of(tint.begin(), tint.end(), [](const json& v) { return v.is_number(); }))
                controller.tints.push_back({tint[0].get<float>(), tint[1].get<float>(), tint[2].get<float>(), tint[3].get<float>()});
}

void RegisterOnce(const char* type, engine::ComponentRegistry::Factory factory) {
    if (!engine::ComponentRegistry::IsRegistered(type)) engine::ComponentRegistry::Register(type, std::move(factory));
}

} // namespace

void StageComponents::Register() {
    RegisterOnce("SkeletalPlayer", AddSkeletalPlayer);
    RegisterOnce("EnemySkeletal", AddEnemySkeletal);
    RegisterOnce("RainbowController", AddRainbowController);
}

} // namespace game
