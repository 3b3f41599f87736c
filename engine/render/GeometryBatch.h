#pragma once
// Triangles on their way to SDL_RenderGeometry: consecutive draws with the same texture are
// gathered into one call, in the order they were added. Nothing is sent before Flush, at the
// end of the frame: a texture made or filled while the frame is gathered (a new atlas image, a
// new label) is then never one that this frame's queued draws already read, which would make
// the driver wait for them or copy the whole texture (tens of ms for an atlas page on Mesa
// llvmpipe). A call made only of opaque draws is sent without
// blending; one opaque draw among blended ones of its texture is blended with them. Positions are screen pixels of the
// current render target (origin at the top left, y down); texture coordinates are 0..1 of the whole texture (v down).
// The buffers keep their capacity, so steady frames allocate nothing. Main thread only, between
// the host's clear and present.

#include "engine/core/Color.h"

#include <cstdint>
#include <span>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

// One vertex as SDL reads it (xy, 8-bit RGBA colour, uv; 20 bytes).
struct RenderVertex {
    float x = 0;
    float y = 0;
    uint8_t r = 255;
    uint8_t g = 255;
    uint8_t b = 255;
    uint8_t a = 255;
    float u = 0;
    float v = 0;
};

// A colour as the vertices carry it: 0..255 per channel.
struct Rgba8 {
    uint8_t r = 255;
    uint8_t g = 255;
    uint8_t b = 255;
    uint8_t a = 255;
};

// Clamped to 0..1 and rounded.
Rgba8 ToRgba8(Color color);

inline RenderVertex MakeVertex(float x, float y, Rgba8 color, float u, float v) {
    return {x, y, color.r, color.g, color.b, color.a, u, v};
}

class GeometryBatch {
public:
    explicit GeometryBatch(SDL_Renderer* renderer) : renderer_(renderer) {}

    // Adds triangles drawn with `texture` (null: plain vertex colour); `indices` count from the
    // first of `vertices`, three per triangle. `opaque` triangles (an opaque texture, opaque
    // vertex colours) are drawn without blending: what they cover is not read.
    void Add(SDL_Texture* texture, std::span<const RenderVertex> vertices, std::span<const int> indices,
             bool opaque = false);
    // A convex polygon (a fan around its first vertex).
    void AddPolygon(SDL_Texture* texture, std::span<const RenderVertex> vertices);
    // Sends the gathered triangles, one call per run of draws with the same texture.
    void Flush();

    // SDL_RenderGeometry calls made since the last ResetStats.
    int DrawCalls() const { return drawCalls_; }
    void ResetStats() { drawCalls_ = 0; }

private:
    // Consecutive draws with one texture: one SDL_RenderGeometry call.
    struct Run {
        SDL_Texture* texture = nullptr;
        bool opaque = false;
        int firstVertex = 0;
        int firstIndex = 0;
        int indexCount = 0;
    };

    // The run the next triangles join; its indices count from its own first vertex.
    Run& Use(SDL_Texture* texture, bool opaque);

    SDL_Renderer* renderer_;
    std::vector<Run> runs_;
    std::vector<RenderVertex> vertices_;
    std::vector<int> indices_;
    int drawCalls_ = 0;
};

} // namespace engine
