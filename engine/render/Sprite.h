#pragma once
// An image resource as the UI and the world renderers refer to it: where the image comes from
// (the path of a built-in resource such as "Sprites/diamond.svg", or an entry of an asset
// archive), its size in pixels, and an optional nine-slice border in pixels. Plain data made by
// scene builders and loaders and shared by reference (SpriteRef); the renderer loads and caches
// the image by path the first time it draws it. Main thread only.

#include "engine/core/Vector2.h"

#include <memory>
#include <string>

namespace engine {

// Pixels kept unstretched at each edge when a sliced image is drawn larger than its sprite.
struct SpriteBorder {
    float left = 0;
    float bottom = 0;
    float right = 0;
    float top = 0;

    constexpr bool IsSet() const { return left > 0 || bottom > 0 || right > 0 || top > 0; }
    constexpr bool operator==(const SpriteBorder&) const = default;
};

struct Sprite {
    std::string path;     // resource path or archive entry name
    Vector2 size;         // pixels
    SpriteBorder border;  // pixels
};

// Null means "no sprite": an image without one is drawn as a plain rectangle of its colour.
using SpriteRef = std::shared_ptr<const Sprite>;

inline SpriteRef MakeSprite(std::string path, Vector2 size, SpriteBorder border = {}) {
    return std::make_shared<const Sprite>(Sprite{std::move(path), size, border});
}

} // namespace engine
