/*
 * Answers from a map keyed by path and checks that the resource exists only on a miss, storing
 * nothing for an absent one.
 */
#include "game/catalogue/CoverPictures.h"

#include "engine/assets/Resources.h"

namespace game {

engine::SpriteRef CoverPictures::Find(std::string_view path, engine::Vector2 size) {
    if (auto known = sprites_.find(path); known != sprites_.end()) return known->second;
    if (path.empty() || !engine::Resources::Exists(path)) return nullptr;
    return sprites_.emplace(std::string(path), engine::MakeSprite(std::string(path), size)).first->second;
}

} // namespace game
