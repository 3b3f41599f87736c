#pragma once
// An image resource as the UI and the world renderers refer to it: where the image comes from
// (the path of a built-in resource such as "Sprites/diamond.svg", or an entry of an asset
// archive), its size in pixels, and an optional nine-slice border in pixels. Plain data made by
// scene builders and loaders and shared by reference (SpriteRef); the renderer loads and caches
// the image by path the first time it draws it. Main thread only.
//
// A composed sprite has layers: images tinted, turned and laid over each other into one square
// image when it is first drawn at a size, so that a look built from several pieces (an arrow's
// glow, body and outline) costs one quad a frame. Its path is then only the name the composed
// image is cached under: every composition needs a name of its own.

#include "engine/core/Color.h"
#include "engine/core/Vector2.h"

#include <memory>
#include <string>
#include <vector>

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

// One image of a composed sprite, centred in the sprite's square frame and laid over the
// layers before it.
struct SpriteLayer {
    std::string path;            // resource path or archive entry name
    Color tint = Color::White(); // multiplies the image, alpha included
    float scale = 1;             // share of the frame's side the image's longest side fills
    int quarterTurns = 0;        // turns by 90 degrees counter-clockwise as seen on screen
};

struct Sprite {
    std::string path;                // resource path or archive entry name; a composed sprite's cache name
    Vector2 size;                    // pixels
    SpriteBorder border;             // pixels
    std::vector<SpriteLayer> layers; // bottom first; empty for a plain image
};

// Null means "no sprite": an image without one is drawn as a plain rectangle of its colour.
using SpriteRef = std::shared_ptr<const Sprite>;

inline SpriteRef MakeSprite(std::string path, Vector2 size, SpriteBorder border = {}) {
    return std::make_shared<const Sprite>(Sprite{std::move(path), size, border, {}});
}

// A composed sprite named `name`, `side` pixels square.
inline SpriteRef MakeComposedSprite(std::string name, float side, std::vector<SpriteLayer> layers) {
    return std::make_shared<const Sprite>(Sprite{std::move(name), {side, side}, {}, std::move(layers)});
}

} // namespace engine
