/*
 * Turns the component entries of JSON model files into engine components.
 * ModelComponents::Register ties five type names to builder functions; each builder adds its part
 * to the given object and takes its settings from the entry's fields. The builders read those
 * fields through Text, Number and Flag, which put a default in place of a missing or wrong-typed
 * value. Animator controllers go through a cache, so models that name the same path share one
 * controller.
 */
#include "game/progress/ModelComponents.h"

#include "game/progress/CharacterModel.h"
#include "game/progress/Figure.h"
#include "game/progress/ModelInfo.h"

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/render/SpriteRenderer.h"

#include <map>
#include <string>

namespace game {
namespace {

using json = nlohmann::json;

std::string Text(const json& fields, const char* key) {
    auto found = fields.find(key);
    return found != fields.end() && found->is_string() ? found->get<std::string>() : std::string();
}

// The range test also turns away NaN, because a comparison with NaN is false. The limits
// themselves are excluded, so 1e6 gives the fallback. Callers rely on the bounded result when they
// cast it to int.
float Number(const json& value, float fallback) {
    if (!value.is_number()) return fallback;
    const double number = value.get<double>();
    return number > -1e6 && number < 1e6 ? static_cast<float>(number) : fallback;
}

float Number(const json& fields, const char* key, float fallback) {
    auto found = fields.find(key);
    return found == fields.end() ? fallback : Number(*found, fallback);
}

bool Flag(const json& fields, const char* key) {
    auto found = fields.find(key);
    return found != fields.end() && found->is_boolean() && found->get<bool>();
}

// Controllers are immutable and shared: each resource is read once per run.
engine::AnimatorControllerRef LoadController(const std::string& path) {
    static std::map<std::string, engine::AnimatorControllerRef> loaded;
    if (auto it = loaded.find(path); it != loaded.end()) return it->second;
    engine::AnimatorControllerRef controller;
    if (std::optional<json> data = engine::Resources::LoadJson(path))
        controller = engine::AnimatorController::FromJson(*data, path);
    // Only a controller that loaded is kept, so a path that failed is tried again the next time a
    // model names it.
    if (controller) loaded.emplace(path, controller);
    return controller;
}

void AddFigure(engine::GameObject& object, const json& fields) { Figure::Build(object, Text(fields, "art")); }

void AddAnimator(engine::GameObject& object, const json& fields) {
    // The animator is added before the path is checked, so the object has one even when no
    // controller follows. An empty path is accepted without a log line.
    auto& animator = object.AddComponent<engine::Animator>();
    const std::string path = Text(fields, "controller");
    if (path.empty()) return;
    if (engine::AnimatorControllerRef controller = LoadController(path))
        animator.SetController(controller);
    else
        engine::Log::Error("stage: model \"{}\": its controller \"{}\" did not load", object.Name(), path);
}

void AddSpriteRenderer(engine::GameObject& object, const json& fields) {
    auto& sprite = object.AddComponent<engine::SpriteRenderer>();
    const std::string path = Text(fields, "sprite");
    if (!path.empty()) {
        engine::Vector2 size{256, 256};
        if (auto found = fields.find("size"); found != fields.end() && found->is_array() && found->size() == 2) {
            // An element that is not a number becomes 0 and fails the test below, so the size is
            // taken whole or not at all: [96, 320] is used, while [96, 0] or [96] leaves 256 by
            // 256.
            const engine::Vector2 given{Number((*found)[0], 0), Number((*found)[1], 0)};
            if (given.x > 0 && given.y > 0) size = given;
        }
        sprite.SetSprite(engine::MakeSprite(path, size));
    }
    const float pixelsPerUnit = Number(fields, "pixelsPerUnit", engine::SpriteRenderer::kDefaultPixelsPerUnit);
    // Zero or a negative scale is skipped, which leaves the renderer's own value in place.
    if (pixelsPerUnit > 0) sprite.SetPixelsPerUnit(pixelsPerUnit);
    // The cast drops the fraction, so 6.9 sorts as 6.
    sprite.SetSortingOrder(static_cast<int>(Number(fields, "sortingOrder", 0)));
    sprite.SetFlipX(Flag(fields, "flipX"));
    sprite.SetFlipY(Flag(fields, "flipY"));
}

void AddModelInfo(engine::GameObject& object, const json& fields) {
    auto& info = object.AddComponent<ModelInfo>();
    info.rightHandName = Text(fields, "rightHand");
    info.leftHandName = Text(fields, "leftHand");
}

void AddCharacterModel(engine::GameObject& object, const json&) { object.AddComponent<CharacterModel>(); }

} // namespace

void ModelComponents::Register() {
    // These strings are the type names that model files use, so renaming one here means changing
    // the files as well.
    engine::ComponentRegistry::RegisterOnce("Figure", AddFigure);
    engine::ComponentRegistry::RegisterOnce("Animator", AddAnimator);
    engine::ComponentRegistry::RegisterOnce("SpriteRenderer", AddSpriteRenderer);
    engine::ComponentRegistry::RegisterOnce("ModelInfo", AddModelInfo);
    engine::ComponentRegistry::RegisterOnce("CharacterModel", AddCharacterModel);
}

} // namespace game
