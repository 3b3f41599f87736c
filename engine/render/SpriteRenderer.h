#pragma once
// A flat image in the world (an arrow's glow, a praise sprite, the count-down image): a sprite,
// a colour multiplied with it (alpha 0..1 is its opacity), a sorting order among sprites at the
// same depth (higher draws on top) and horizontal/vertical flips. The image is centred on the
// object, faces -z, and is sprite pixels / PixelsPerUnit world units large before the object's
// scale. Without a sprite nothing is drawn. The colour drawn is the sprite's colour times the
// drawn material's colour (DrawnColor), so code that tints "every renderer" through
// GetMaterial() tints sprites too.
//
// Alpha fades (Tweens().Fade) drive the colour's alpha, kept within 0..1. Main thread only.

#include "engine/core/Color.h"
#include "engine/core/Vector2.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/tween/Fadeable.h"

#include <utility>

namespace engine {

class SpriteRenderer final : public Renderer, public Fadeable {
public:
    static constexpr float kDefaultPixelsPerUnit = 100;

    SpriteRenderer() = default;
    explicit SpriteRenderer(SpriteRef sprite) : sprite_(std::move(sprite)) {}

    const SpriteRef& GetSprite() const { return sprite_; }
    void SetSprite(SpriteRef sprite) { sprite_ = std::move(sprite); }

    Color GetColor() const { return color_; }
    void SetColor(Color color) { color_ = color; }
    // GetColor() × DrawnMaterial().GetColor(), channel by channel: what the backend draws.
    Color DrawnColor() const;

    bool FlipX() const { return flipX_; }
    void SetFlipX(bool flip) { flipX_ = flip; }
    bool FlipY() const { return flipY_; }
    void SetFlipY(bool flip) { flipY_ = flip; }

    float PixelsPerUnit() const { return pixelsPerUnit_; }
    void SetPixelsPerUnit(float pixelsPerUnit);
    // Width and height in world units before the object's scale; zero without a sprite.
    Vector2 LocalSize() const;

    float FadeValue() const override { return color_.a; }
    void SetFadeValue(float alpha) override;

private:
    SpriteRef sprite_;
    Color color_ = Color::White();
    bool flipX_ = false;
    bool flipY_ = false;
    float pixelsPerUnit_ = kDefaultPixelsPerUnit;
};

} // namespace engine
