#pragma once
// The cover pictures of the song menu's cards: one sprite per picture resource, made the first
// time a card shows it and kept while the menu lives, so that a card scrolling into sight
// allocates nothing and asks the file system nothing. A picture that is not there is looked
// for again each time (a downloaded song's cover can arrive while the menu is open). Sizes are
// canvas units. Main thread only.

#include "engine/render/Sprite.h"
#include "engine/render/StringHash.h"

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace game {

class CoverPictures {
public:
    // The sprite of the picture at resource path `path` drawn at `size`, or null when there is
    // no such resource. The size of a path's first lookup is the one kept.
    engine::SpriteRef Find(std::string_view path, engine::Vector2 size);

private:
    std::unordered_map<std::string, engine::SpriteRef, engine::StringHash, std::equal_to<>> sprites_;
};

} // namespace game
