#include "engine/render/GeometryBatch.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace engine {

Rgba8 ToRgba8(Color color) {
    auto channel = [](float value) {
        return static_cast<uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
    };
    return {channel(color.r), channel(color.g), channel(color.b), channel(color.a)};
}

// SDL_RenderGeometryRaw reads the colour through an SDL_Color pointer with our stride.
static_assert(sizeof(SDL_Color) == 4 && offsetof(SDL_Color, a) == 3);
static_assert(offsetof(RenderVertex, r) == 8 && offsetof(RenderVertex, u) == 12 && sizeof(RenderVertex) == 20);

void GeometryBatch::Use(SDL_Texture* texture, bool opaque) {
    if (texture == texture_ && !indices_.empty()) {
        // Blending opaque triangles changes nothing: they join the blended call.
        opaque_ = opaque_ && opaque;
        return;
    }
    if (!indices_.empty()) Flush();
    texture_ = texture;
    opaque_ = opaque && texture;  // plain colour follows the renderer's draw blend mode
}

void GeometryBatch::Add(SDL_Texture* texture, std::span<const RenderVertex> vertices, std::span<const int> indices,
                        bool opaque) {
    if (vertices.empty() || indices.empty()) return;
    Use(texture, opaque);
    const int base = static_cast<int>(vertices_.size());
    vertices_.insert(vertices_.end(), vertices.begin(), vertices.end());
    for (int index : indices) indices_.push_back(base + index);
}

void GeometryBatch::AddPolygon(SDL_Texture* texture, std::span<const RenderVertex> vertices) {
    if (vertices.size() < 3) return;
    Use(texture, false);
    const int base = static_cast<int>(vertices_.size());
    vertices_.insert(vertices_.end(), vertices.begin(), vertices.end());
    for (int i = 1; i + 1 < static_cast<int>(vertices.size()); ++i) {
        indices_.push_back(base);
        indices_.push_back(base + i);
        indices_.push_back(base + i + 1);
    }
}

void GeometryBatch::Flush() {
    if (!indices_.empty()) {
        const RenderVertex* v = vertices_.data();
        constexpr int stride = sizeof(RenderVertex);
        // SDL takes the texture's blend mode when the call is queued; every texture of ours
        // blends otherwise.
        if (opaque_) SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
        SDL_RenderGeometryRaw(renderer_, texture_, &v->x, stride, reinterpret_cast<const SDL_Color*>(&v->r), stride,
                              &v->u, stride, static_cast<int>(vertices_.size()), indices_.data(),
                              static_cast<int>(indices_.size()), sizeof(int));
        if (opaque_) SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_BLEND);
        ++drawCalls_;
    }
    vertices_.clear();
    indices_.clear();
}

} // namespace engine
