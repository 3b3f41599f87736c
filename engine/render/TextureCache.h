#pragma once
// The images the renderer draws, made into textures once and kept for the run. An image is a
// resource path ("Art/arrow-body.svg"); SVG art is rasterised at the size it is drawn, rounded
// up to a size bucket (a step of about 1.4× between 16 and 2048 pixels on the longest side) so a
// growing sprite is not rasterised again every frame, and each bucket is kept once made. PNG
// images keep their own size.
//
// Images up to 512 pixels are packed into shared atlas pages (with a 2-pixel border copied from
// their edges, so linear filtering never reads a neighbour), so that many different sprites
// draw in one call; larger ones get a texture of their own. Plain-colour geometry uses the
// White() block of the first page and so batches with sprites too.
//
// A composed sprite (Sprite.h) is cached under its name like an SVG: per bucket, its layers
// rasterised at their share of the bucket, tinted, turned and laid over each other. A layer
// whose image is missing is logged and left out.
// Composed sprites go on pages of their own, sampled nearest: a bucket is never drawn more
// than ~1.5× smaller than it was rasterised, so nearest looks the same there, and it saves
// llvmpipe most of the fill cost of hundreds of large blended arrows. Other images stay linear.
//
// A region whose pixels are all opaque says so (Region::opaque): the world drawer draws it
// without blending when its colour is opaque too, which saves the renderer reading back what
// lies under it (the road).
//
// A missing or unreadable image is logged once ("render: no image <path>") and gives an empty
// region; the caller draws a plain rectangle of its colour. Lookups of images already made
// allocate nothing. Main thread only; made and destroyed with its SDL renderer.

#include "engine/render/Sprite.h"
#include "engine/render/StringHash.h"

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;

namespace engine {

class TextureCache {
public:
    // Where an image sits in its texture. Normalised image coordinates (0..1, v down from the
    // image's top) map to texture coordinates with U() and V().
    struct Region {
        SDL_Texture* texture = nullptr;
        float u0 = 0;
        float v0 = 0;
        float u1 = 1;
        float v1 = 1;
        int width = 0; // pixels of the rasterised image
        int height = 0;
        bool opaque = false; // every pixel has full alpha

        bool IsValid() const { return texture != nullptr; }
        float U(float u) const { return u0 + (u1 - u0) * u; }
        float V(float v) const { return v0 + (v1 - v0) * v; }
    };

    static constexpr int kMinPixels = 16;
    static constexpr int kMaxPixels = 2048;
    // Atlas pages, pixels square. Composed sprites (the level's arrows, drawn by the hundred)
    // share big pages so that a frame of them is a few draw calls; other images take smaller
    // ones, quick to make while a list scrolls new pictures in (a 2048 page took 10 ms).
    static constexpr int kSharpPageSize = 2048;
    static constexpr int kPageSize = 1024;
    static constexpr int kMaxAtlasImage = 512; // larger images get their own texture
    static constexpr int kMaxPages = 12;

    explicit TextureCache(SDL_Renderer* renderer);
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // The image for drawing about `pixels` pixels on its longest side. With `layers`, the
    // composed image of those layers cached under the name `path`.
    Region Get(std::string_view path, float pixels, std::span<const SpriteLayer> layers = {});
    Region Get(const Sprite& sprite, float pixels) { return Get(sprite.path, pixels, sprite.layers); }
    // Whether Get would find the image made already (or known to be missing) at that size.
    bool Has(const Sprite& sprite, float pixels) const;
    // A white block: plain-colour geometry.
    Region White() const { return white_; }
    // A soft round white dot fading to transparent at its rim (particles without a texture).
    Region SoftDot() const { return softDot_; }

    // The rasterisation size for drawing `pixels` pixels: the smallest bucket at or above it.
    static int Bucket(float pixels);

    // Images rasterised and uploaded so far, each bucket counted (a check of which frame makes them).
    int Made() const { return made_; }

private:
    struct Entry {
        bool missing = false;
        bool vector = false;                       // SVG or composed: rasterised per bucket
        std::vector<uint8_t> bytes;                // the file, kept to rasterise other buckets
        std::vector<SpriteLayer> layers;           // a composed image's layers
        std::vector<std::pair<int, Region>> sizes; // bucket (0 for raster images) -> region
    };
    struct Page {
        SDL_Texture* texture = nullptr;
        bool sharp = false; // sampled nearest (composed sprites), else linear
        int size = 0;       // pixels square
        int shelfY = 0;     // top of the shelf being filled
        int shelfHeight = 0;
        int cursorX = 0;
    };

    Entry& Load(std::string_view path);
    Entry& Compose(std::string_view name, std::span<const SpriteLayer> layers);
    Region Make(std::string_view path, Entry& entry, int bucket);
    // The layers of a composed image laid over each other in a square of `side` pixels.
    SDL_Surface* Layered(std::string_view name, const Entry& entry, int side);
    Region Upload(SDL_Surface* surface, bool sharp = false);
    Region Place(SDL_Surface* surface, bool sharp); // in an atlas page or a texture of its own
    bool PlaceInAtlas(int width, int height, bool sharp, Page*& page, int& x, int& y);
    bool AddPage(bool sharp);
    Region Own(SDL_Surface* surface);
    void MarkMissing(std::string_view path, Entry& entry, std::string_view why);

    SDL_Renderer* renderer_;
    int maxPixels_ = kMaxPixels;
    std::unordered_map<std::string, Entry, StringHash, std::equal_to<>> entries_;
    std::vector<Page> pages_;
    std::vector<SDL_Texture*> ownTextures_;
    Region white_;
    Region softDot_;
    int made_ = 0;
};

} // namespace engine
