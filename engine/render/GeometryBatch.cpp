/*
 * Gathers triangles into shared vertex and index buffers, split into runs that each become one SDL
 * call. Adding geometry first picks or opens a run, then appends vertices and indices counted from
 * that run's first vertex. Flush walks the runs in order, then empties the buffers for the next
 * frame.
 */
#include "engine/render/GeometryBatch.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace engine {

Rgba8 ToRgba8(Color color) {
    // Clamping first keeps the result within a byte; 0.5 gives 127.5, which rounds to 128.
    auto channel = [](float value) {
        return static_cast<uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
    };
    return {channel(color.r), channel(color.g), channel(color.b), channel(color.a)};
}

// SDL_RenderGeometryRaw reads the colour through an SDL_Color pointer with our stride.
static_assert(sizeof(SDL_Color) == 4 && offsetof(SDL_Color, a) == 3);
static_assert(offsetof(RenderVertex, r) == 8 && offsetof(RenderVertex, u) == 12 && sizeof(RenderVertex) == 20);

void GeometryBatch::Add(SDL_Texture* texture, std::span<const RenderVertex> vertices, std::span<const int> indices,
                        bool opaque) {
    if (vertices.empty() || indices.empty()) return;
    // Use comes before the insert because a new run records the current buffer size as its first
    // vertex. With a run starting at 4 and 10 vertices stored, base is 6 and index 2 becomes 8.
    Run& run = Use(texture, opaque);
    const int base = static_cast<int>(vertices_.size()) - run.firstVertex;
    vertices_.insert(vertices_.end(), vertices.begin(), vertices.end());
    for (int index : indices) indices_.push_back(base + index);
    run.indexCount += static_cast<int>(indices.size());
}

void GeometryBatch::AddPolygon(SDL_Texture* texture, std::span<const RenderVertex> vertices) {
    if (vertices.size() < 3) return;
    Run& run = Use(texture, false);
    const int base = static_cast<int>(vertices_.size()) - run.firstVertex;
    vertices_.insert(vertices_.end(), vertices.begin(), vertices.end());
    // Five vertices give the triangles (0,1,2), (0,2,3) and (0,3,4), so 3 * (5 - 2) = 9 indices.
    for (int i = 1; i + 1 < static_cast<int>(vertices.size()); ++i) {
        indices_.push_back(base);
        indices_.push_back(base + i);
        indices_.push_back(base + i + 1);
    }
    run.indexCount += 3 * (static_cast<int>(vertices.size()) - 2);
}

GeometryBatch::Run& GeometryBatch::Use(SDL_Texture* texture, bool opaque) {
    // Only the last run can be joined: textures A, B, A make three runs, which keeps the drawing
    // order.
    if (!runs_.empty() && runs_.back().texture == texture) {
        // Blending opaque triangles changes nothing: they join the blended call.
        runs_.back().opaque = runs_.back().opaque && opaque;
        return runs_.back();
    }
    // Plain colour follows the renderer's draw blend mode.
    runs_.push_back(
        {texture, opaque && texture, static_cast<int>(vertices_.size()), static_cast<int>(indices_.size()), 0});
    return runs_.back();
}

void GeometryBatch::Flush() {
    constexpr int stride = sizeof(RenderVertex);
    for (size_t i = 0; i < runs_.size(); ++i) {
        const Run& run = runs_[i];
        // A run stores no vertex count; its vertices end where the next run's begin, or at the
        // buffer's end.
        const int vertexEnd = i + 1 < runs_.size() ? runs_[i + 1].firstVertex : static_cast<int>(vertices_.size());
        const RenderVertex* v = vertices_.data() + run.firstVertex;
        // SDL takes the texture's blend mode when the call is queued; every texture of ours
        // blends otherwise.
        if (run.opaque) SDL_SetTextureBlendMode(run.texture, SDL_BLENDMODE_NONE);
        SDL_RenderGeometryRaw(renderer_, run.texture, &v->x, stride, reinterpret_cast<const SDL_Color*>(&v->r), stride,
                              &v->u, stride, vertexEnd - run.firstVertex, indices_.data() + run.firstIndex,
                              run.indexCount, sizeof(int));
        // Restored at once, since a later run may blend the same texture.
        if (run.opaque) SDL_SetTextureBlendMode(run.texture, SDL_BLENDMODE_BLEND);
        ++drawCalls_;
    }
    runs_.clear();
    vertices_.clear();
    indices_.clear();
}

} // namespace engine
