#include "engine/render/SpriteRenderer.h"

#include "engine/core/Assert.h"

#include <algorithm>

namespace engine {

void SpriteRenderer::SetPixelsPerUnit(float pixelsPerUnit) {
    BR_ASSERT(pixelsPerUnit > 0, "pixels per unit must be positive");
    pixelsPerUnit_ = pixelsPerUnit;
}

Vector2 SpriteRenderer::LocalSize() const {
    if (!sprite_) return {};
    return sprite_->size * (1.0f / pixelsPerUnit_);
}

Color SpriteRenderer::DrawnColor() const {
    const Color tint = DrawnMaterial().GetColor();
    return {color_.r * tint.r, color_.g * tint.g, color_.b * tint.b, color_.a * tint.a};
}

// An out-back fade overshoots past 1 or below 0; alpha outside 0..1 means nothing to a renderer.
void SpriteRenderer::SetFadeValue(float alpha) { color_.a = std::clamp(alpha, 0.0f, 1.0f); }

} // namespace engine
