/*
 * Turns component names in stage JSON into components on game objects. Register gives the engine's
 * registry one factory per type name; a factory adds its component to the object it is handed,
 * then fills it from the JSON fields. Nothing is kept here between calls.
 */
#include "game/gameplay/StageComponents.h"

#include "game/gameplay/EnemySkeletal.h"

#include "engine/anim/SkeletalPlayer.h"
#include "engine/anim/SkeletonData.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"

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

void RegisterOnce(const char* type, engine::ComponentRegistry::Factory factory) {
    // Skipping a known name lets Register run again before each level and leaves an earlier
    // factory in place.
    if (!engine::ComponentRegistry::IsRegistered(type)) engine::ComponentRegistry::Register(type, std::move(factory));
}

} // namespace

void StageComponents::Register() {
    RegisterOnce("SkeletalPlayer", AddSkeletalPlayer);
    RegisterOnce("EnemySkeletal", AddEnemySkeletal);
}

} // namespace game
