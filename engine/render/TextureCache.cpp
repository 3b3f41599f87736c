/*
 * Makes textures from image paths and stacks of layers on first use and answers later requests
 * from a map. Get finds or creates the entry for a name, chooses a size bucket and returns its
 * region; for a new size, Make draws a surface and Upload puts it in an atlas page or a texture of
 * its own. Load and Compose only fill the entry, so decoding waits until a size is known. Surfaces
 * are temporary, while textures belong to the cache until its destructor. An entry marked missing
 * answers with an empty region from then on.
 */
#include "engine/render/TextureCache.h"

#include "engine/assets/Resources.h"
#include "engine/core/Log.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace engine {
namespace {

constexpr int kPadding = 2; // pixels copied from the image's edges around it in the atlas

// Longest side in pixels; steps of about √2 so an image is never rasterised more than ~1.5×
// larger than it is drawn.
constexpr std::array<int, 15> kBuckets = {16, 24, 32, 48, 64, 96, 128, 192, 256, 384, 512, 768, 1024, 1536, 2048};

// Every texture gets these defaults; AddPage changes the scale mode afterwards for sharp pages.
void Prepare(SDL_Texture* texture) {
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
}

// The surface in RGBA byte order (the atlas format), or null.
SDL_Surface* AsRgba(SDL_Surface* surface) {
    if (!surface) return nullptr;
    if (surface->format->format == SDL_PIXELFORMAT_RGBA32) return surface;
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    // The input is freed even if the conversion failed, so the caller owns just the returned
    // surface and must not touch the one it passed in.
    SDL_FreeSurface(surface);
    return converted;
}

// SDL zeroes the pixels of a new surface, so it starts fully transparent. The caller frees it;
// null means SDL could not allocate it.
SDL_Surface* MakeSurface(int width, int height) {
    return SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
}

// Expects RGBA byte order, where alpha is the fourth byte of a pixel. Rows are stepped by pitch
// because SDL may pad them beyond w * 4 bytes.
bool IsOpaque(const SDL_Surface* surface) {
    const auto* pixels = static_cast<const uint8_t*>(surface->pixels);
    for (int y = 0; y < surface->h; ++y)
        for (int x = 0; x < surface->w; ++x)
            if (pixels[static_cast<ptrdiff_t>(y) * surface->pitch + x * 4 + 3] != 255) return false;
    return true;
}

// A layer's image with its longest side `pixels` long, in RGBA byte order; null if unreadable.
SDL_Surface* RasteriseLayer(const SpriteLayer& layer, int pixels) {
    if (!Resources::Exists(layer.path)) return nullptr;
    std::optional<std::vector<uint8_t>> bytes = Resources::LoadBytes(layer.path);
    if (!bytes || bytes->empty()) return nullptr;
    // The stream reads straight from `bytes` without copying, so the vector has to outlive it.
    // Neither loader closes the stream (the PNG path passes 0 for that), hence the explicit close
    // below.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size()));
    SDL_Surface* image = AsRgba(IMG_isSVG(rw) ? IMG_LoadSizedSVG_RW(rw, pixels, pixels) : IMG_Load_RW(rw, 0));
    SDL_RWclose(rw);
    if (!image || std::max(image->w, image->h) == pixels) return image;
    // Reached when the longest side differs from the request, as with a PNG: 200×100 asked for at
    // 64 gives a scale of 0.32 and a 64×32 surface. The lower limit of 1 keeps a very thin image
    // from rounding to a side of zero.
    const float scale = static_cast<float>(pixels) / static_cast<float>(std::max(image->w, image->h));
    SDL_Surface* fitted = MakeSurface(std::max(1, static_cast<int>(std::lround(static_cast<float>(image->w) * scale))),
                                      std::max(1, static_cast<int>(std::lround(static_cast<float>(image->h) * scale))));
    if (fitted) {
        // Copies colour and alpha unchanged. Blending onto the transparent target would multiply
        // the colours by their alpha and darken soft edges.
        SDL_SetSurfaceBlendMode(image, SDL_BLENDMODE_NONE);
        SDL_BlitScaled(image, nullptr, fitted, nullptr);
    }
    SDL_FreeSurface(image);
    return fitted;
}

// Lays `image`, tinted and turned by quarter turns counter-clockwise, centred over `frame`
// ("over" on straight alpha; both RGBA byte order).
void LayOver(SDL_Surface* frame, const SDL_Surface* image, Color tint, int quarterTurns) {
    // Brings negative turns into 0..3 as well: -1 becomes 3, one turn clockwise.
    const int turns = ((quarterTurns % 4) + 4) % 4;
    const int turnedW = turns % 2 ? image->h : image->w, turnedH = turns % 2 ? image->w : image->h;
    // Negative when the turned image is larger than the frame, which a layer scale above 1 can
    // cause; the bounds check in the loop then crops it evenly.
    const int left = (frame->w - turnedW) / 2, top = (frame->h - turnedH) / 2;
    const float tintRgba[4] = {tint.r, tint.g, tint.b, tint.a};
    const auto* source = static_cast<const uint8_t*>(image->pixels);
    auto* target = static_cast<uint8_t*>(frame->pixels);
    for (int y = 0; y < image->h; ++y) {
        for (int x = 0; x < image->w; ++x) {
            // A quarter turn counter-clockwise on screen (y down) takes (x, y) to (y, w - 1 - x).
            int tx = x, ty = y, w = image->w, h = image->h;
            // Width and height swap after each turn because the next one works on the turned
            // image. In a 3×2 image one turn takes the top right pixel (2, 0) to (0, 0), the top
            // left.
            for (int t = 0; t < turns; ++t) {
                const int nx = ty, ny = w - 1 - tx;
                tx = nx;
                ty = ny;
                std::swap(w, h);
            }
            const int fx = left + tx, fy = top + ty;
            if (fx < 0 || fy < 0 || fx >= frame->w || fy >= frame->h) continue;
            const uint8_t* s = source + static_cast<ptrdiff_t>(y) * image->pitch + x * 4;
            uint8_t* d = target + static_cast<ptrdiff_t>(fy) * frame->pitch + fx * 4;
            const float sa = s[3] / 255.0f * tintRgba[3], da = d[3] / 255.0f;
            // Alpha 0.5 laid over alpha 0.5 gives 0.5 + 0.5 × 0.5 = 0.75. The colours are weighted
            // by alpha and divided by this sum, which is why a sum of zero is skipped below.
            const float outA = sa + da * (1 - sa);
            if (outA <= 0) continue;
            for (int c = 0; c < 3; ++c) {
                const float sc = s[c] / 255.0f * tintRgba[c], dc = d[c] / 255.0f;
                d[c] = static_cast<uint8_t>(
                    std::lround(std::clamp((sc * sa + dc * da * (1 - sa)) / outA, 0.0f, 1.0f) * 255));
            }
            d[3] = static_cast<uint8_t>(std::lround(outA * 255));
        }
    }
}

} // namespace

TextureCache::TextureCache(SDL_Renderer* renderer) : renderer_(renderer) {
    // If the query fails or reports a maximum width of 0, maxPixels_ keeps its default.
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer_, &info) == 0 && info.max_texture_width > 0)
        maxPixels_ = std::min({kMaxPixels, info.max_texture_width, info.max_texture_height});

    // The white block: its region is a point in the middle, so filtering sees white only.
    if (SDL_Surface* white = MakeSurface(4, 4)) {
        SDL_FillRect(white, nullptr, SDL_MapRGBA(white->format, 255, 255, 255, 255));
        // Uploaded before anything else, so the block lands on the first linear page, where other
        // sprites can share its draw call.
        white_ = Upload(white);
        // With both ends equal, U() and V() return the same point for any input, so geometry may
        // keep its image coordinates and still sample white.
        white_.u0 = white_.u1 = (white_.u0 + white_.u1) * 0.5f;
        white_.v0 = white_.v1 = (white_.v0 + white_.v1) * 0.5f;
        SDL_FreeSurface(white);
    }
    // The particle dot: alpha falls smoothly from the centre to nothing at the rim.
    constexpr int dot = 64;
    if (SDL_Surface* surface = MakeSurface(dot, dot)) {
        auto* pixels = static_cast<uint8_t*>(surface->pixels);
        for (int y = 0; y < dot; ++y) {
            for (int x = 0; x < dot; ++x) {
                // Pixel centres are mapped to -1..1, which makes the dot symmetric: column 0 gives
                // about -0.98 and column 63 about 0.98.
                float dx = (static_cast<float>(x) + 0.5f) / dot * 2 - 1;
                float dy = (static_cast<float>(y) + 0.5f) / dot * 2 - 1;
                // One minus the squared distance from the centre, held at zero outside the circle.
                // Halfway to the rim it is 0.75, and squaring gives alpha 143.
                float fall = std::max(0.0f, 1 - (dx * dx + dy * dy));
                uint8_t* p = pixels + y * surface->pitch + x * 4;
                // White even where alpha is zero, so linear filtering at the rim does not mix in a
                // dark colour.
                p[0] = p[1] = p[2] = 255;
                p[3] = static_cast<uint8_t>(std::lround(255 * fall * fall));
            }
        }
        softDot_ = Upload(surface);
        SDL_FreeSurface(surface);
    }
}

// Must run while the SDL renderer still exists, because destroying a renderer also destroys its
// textures. Regions handed out hold plain pointers and are useless afterwards.
TextureCache::~TextureCache() {
    for (Page& page : pages_) SDL_DestroyTexture(page.texture);
    for (SDL_Texture* texture : ownTextures_) SDL_DestroyTexture(texture);
}

// Sizes above the last bucket get 2048 and are stretched when drawn; 50 gives 64, and zero or less
// gives 16.
int TextureCache::Bucket(float pixels) {
    for (int bucket : kBuckets)
        if (pixels <= static_cast<float>(bucket)) return bucket;
    return kBuckets.back();
}

TextureCache::Region TextureCache::Get(std::string_view path, float pixels, std::span<const SpriteLayer> layers) {
    auto it = entries_.find(path);
    // Layers are read just when the name is new. A later call with the same name and other layers
    // gets the image made from the first ones, so a name has to identify its composition.
    Entry& entry = it != entries_.end() ? it->second : layers.empty() ? Load(path) : Compose(path, layers);
    if (entry.missing) return {};
    // The bucket is held to what the renderer can take: with a limit of 1024, a request for 1500
    // goes to bucket 1536 and then to 1024. Raster images use key 0 at every size, so they have a
    // single region.
    const int bucket = entry.vector ? std::min(Bucket(pixels), maxPixels_) : 0;
    for (const auto& [size, region] : entry.sizes)
        if (size == bucket) return region;
    return Make(path, entry, bucket);
}

// Chooses the bucket exactly as Get does; the two must change together. A missing entry counts as
// present because Get answers it without any work, and an unknown name gives false without being
// loaded.
bool TextureCache::Has(const Sprite& sprite, float pixels) const {
    auto it = entries_.find(std::string_view(sprite.path));
    if (it == entries_.end()) return false;
    const Entry& entry = it->second;
    if (entry.missing) return true;
    const int bucket = entry.vector ? std::min(Bucket(pixels), maxPixels_) : 0;
    return std::any_of(entry.sizes.begin(), entry.sizes.end(),
                       [bucket](const auto& size) { return size.first == bucket; });
}

TextureCache::Entry& TextureCache::Load(std::string_view path) {
    // The entry is inserted before the file is read so that a failure is remembered too.
    // References into an unordered_map survive later insertions, which lets Get keep using the
    // result.
    Entry& entry = entries_.emplace(std::string(path), Entry{}).first->second;
    if (!Resources::Exists(path)) {
        MarkMissing(path, entry, "");
        return entry;
    }
    std::optional<std::vector<uint8_t>> bytes = Resources::LoadBytes(path);
    if (!bytes || bytes->empty()) {
        MarkMissing(path, entry, "empty file");
        return entry;
    }
    entry.bytes = std::move(*bytes);
    SDL_RWops* rw = SDL_RWFromConstMem(entry.bytes.data(), static_cast<int>(entry.bytes.size()));
    // The type is judged from the file's content, not from its extension.
    entry.vector = IMG_isSVG(rw) != 0;
    SDL_RWclose(rw);
    return entry;
}

// Copies the layers and reads no files; a missing layer shows up when Layered first draws a size.
// Marking the entry as vector gives composed images one rasterisation per bucket.
TextureCache::Entry& TextureCache::Compose(std::string_view name, std::span<const SpriteLayer> layers) {
    Entry& entry = entries_.emplace(std::string(name), Entry{}).first->second;
    entry.vector = true;
    entry.layers.assign(layers.begin(), layers.end());
    return entry;
}

SDL_Surface* TextureCache::Layered(std::string_view name, const Entry& entry, int side) {
    SDL_Surface* frame = MakeSurface(side, side); // cleared to transparent
    if (!frame) return nullptr;
    for (const SpriteLayer& layer : entry.layers) {
        // A layer with scale 0.75 in a 128-pixel frame is rasterised at 96. Layers are laid in
        // list order, so later ones cover earlier ones.
        const int pixels = std::max(1, static_cast<int>(std::lround(static_cast<float>(side) * layer.scale)));
        SDL_Surface* image = RasteriseLayer(layer, pixels);
        if (!image) {
            Log::Warning("render: no image {} for the layers of {}", layer.path, name);
            continue;
        }
        LayOver(frame, image, layer.tint, layer.quarterTurns);
        SDL_FreeSurface(image);
    }
    return frame;
}

// Expects a bucket that is not in entry.sizes yet, which Get has checked. Marking the entry
// missing here ends it for all its sizes, including those already made.
TextureCache::Region TextureCache::Make(std::string_view path, Entry& entry, int bucket) {
    SDL_Surface* surface = nullptr;
    if (!entry.layers.empty()) {
        surface = Layered(path, entry, bucket);
    } else {
        SDL_RWops* rw = SDL_RWFromConstMem(entry.bytes.data(), static_cast<int>(entry.bytes.size()));
        // IMG_LoadSizedSVG_RW keeps the aspect ratio: the longest side becomes the bucket.
        surface = AsRgba(entry.vector ? IMG_LoadSizedSVG_RW(rw, bucket, bucket) : IMG_Load_RW(rw, 0));
        SDL_RWclose(rw);
    }
    if (!surface) {
        MarkMissing(path, entry, SDL_GetError());
        return {};
    }
    // A raster image too large for the renderer is scaled down to fit.
    if (surface->w > maxPixels_ || surface->h > maxPixels_) {
        // One scale for both sides keeps the proportions: with a limit of 2048, a 4096×1000 image
        // becomes 2048×500.
        float scale = static_cast<float>(maxPixels_) / static_cast<float>(std::max(surface->w, surface->h));
        SDL_Surface* fitted = MakeSurface(std::max(1, static_cast<int>(static_cast<float>(surface->w) * scale)),
                                          std::max(1, static_cast<int>(static_cast<float>(surface->h) * scale)));
        if (fitted) SDL_BlitScaled(surface, nullptr, fitted, nullptr);
        SDL_FreeSurface(surface);
        surface = fitted;
        if (!surface) return {};
    }
    Region region = Upload(surface, !entry.layers.empty());
    SDL_FreeSurface(surface);
    if (!region.IsValid()) {
        MarkMissing(path, entry, SDL_GetError());
        return {};
    }
    entry.sizes.emplace_back(bucket, region);
    if (!entry.vector) entry.bytes = {}; // a raster image is decoded once
    ++made_;
    return region;
}

// Get tests the flag before anything else, so the warning appears once per entry and the file is
// not tried again.
void TextureCache::MarkMissing(std::string_view path, Entry& entry, std::string_view why) {
    entry.missing = true;
    entry.bytes = {};
    if (why.empty())
        Log::Warning("render: no image {}", path);
    else
        Log::Warning("render: no image {}: {}", path, why);
}

// Opacity is read from the surface, since the pixels cannot be read back from the region. A failed
// upload is never reported as opaque.
TextureCache::Region TextureCache::Upload(SDL_Surface* surface, bool sharp) {
    Region region = Place(surface, sharp);
    region.opaque = region.IsValid() && IsOpaque(surface);
    return region;
}

TextureCache::Region TextureCache::Place(SDL_Surface* surface, bool sharp) {
    // The limit applies to the image without its padding, so a side of exactly 512 still goes into
    // the atlas.
    if (surface->w > kMaxAtlasImage || surface->h > kMaxAtlasImage) return Own(surface);
    const int w = surface->w + 2 * kPadding;
    const int h = surface->h + 2 * kPadding;
    Page* page = nullptr;
    int x = 0, y = 0;
    if (!PlaceInAtlas(w, h, sharp, page, x, y)) return Own(surface);

    // The image with its edge pixels repeated into the padding.
    std::vector<uint32_t> padded(static_cast<size_t>(w) * static_cast<size_t>(h));
    const auto* source = static_cast<const uint8_t*>(surface->pixels);
    for (int py = 0; py < h; ++py) {
        // Clamping repeats the border rows and columns. For an image 10 wide, the 14 padded
        // columns read source columns 0, 0, 0, 1 and so on up to 9, 9, 9.
        const int sy = std::clamp(py - kPadding, 0, surface->h - 1);
        const auto* row = source + static_cast<ptrdiff_t>(sy) * surface->pitch;
        for (int px = 0; px < w; ++px) {
            const int sx = std::clamp(px - kPadding, 0, surface->w - 1);
            std::memcpy(&padded[static_cast<size_t>(py) * static_cast<size_t>(w) + static_cast<size_t>(px)],
                        row + sx * 4, 4);
        }
    }
    SDL_Rect rect{x, y, w, h};
    if (SDL_UpdateTexture(page->texture, &rect, padded.data(), w * 4) != 0) return {};
    const auto size = static_cast<float>(page->size);
    Region region;
    region.texture = page->texture;
    // Coordinates leave out the padding: a 64-pixel image whose block starts at x = 100 on a 1024
    // page spans 102/1024 to 166/1024.
    region.u0 = static_cast<float>(x + kPadding) / size;
    region.v0 = static_cast<float>(y + kPadding) / size;
    region.u1 = static_cast<float>(x + kPadding + surface->w) / size;
    region.v1 = static_cast<float>(y + kPadding + surface->h) / size;
    region.width = surface->w;
    region.height = surface->h;
    return region;
}

bool TextureCache::PlaceInAtlas(int width, int height, bool sharp, Page*& page, int& x, int& y) {
    // Fills a page in shelves, left to right and then downwards, each shelf as high as its tallest
    // block. On a 1024 page with the cursor at 800, a block 300 wide opens a new shelf. `page`
    // points into pages_, so it holds only until the next page is added.
    auto fits = [&](Page& p) {
        if (p.cursorX + width > p.size) { // next shelf
            p.shelfY += p.shelfHeight;
            p.cursorX = 0;
            p.shelfHeight = 0;
        }
        if (p.shelfY + height > p.size) return false;
        x = p.cursorX;
        y = p.shelfY;
        p.cursorX += width;
        p.shelfHeight = std::max(p.shelfHeight, height);
        page = &p;
        return true;
    };
    // Only the newest page of a filter takes images: an older one closed its shelf when it filled.
    auto newest = std::find_if(pages_.rbegin(), pages_.rend(), [&](const Page& p) { return p.sharp == sharp; });
    if (newest != pages_.rend() && fits(*newest)) return true;
    // A fresh page has room for any block sent here: the largest is 512 + 4 = 516 pixels square.
    return AddPage(sharp) && fits(pages_.back());
}

bool TextureCache::AddPage(bool sharp) {
    // Both filters share this limit. Once it is reached, images that do not fit go to textures of
    // their own through Place.
    if (static_cast<int>(pages_.size()) >= kMaxPages) return false;
    const int size = sharp ? kSharpPageSize : kPageSize;
    SDL_Texture* texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, size, size);
    if (!texture) {
        Log::Error("render: cannot make an atlas page: {}", SDL_GetError());
        return false;
    }
    Prepare(texture);
    // Has to follow Prepare, which sets linear filtering.
    if (sharp) SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
    // Not cleared: only the padded regions placed on a page are ever sampled, and filling a
    // 2048 page from the CPU cost a frame of a flicking song list about 8 ms.
    Page page;
    page.texture = texture;
    page.sharp = sharp;
    page.size = size;
    pages_.push_back(page);
    return true;
}

// The image fills the whole texture, so the region's default coordinates 0..1 are already right
// and no padding is needed.
TextureCache::Region TextureCache::Own(SDL_Surface* surface) {
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, surface);
    if (!texture) return {};
    Prepare(texture);
    ownTextures_.push_back(texture);
    Region region;
    region.texture = texture;
    region.width = surface->w;
    region.height = surface->h;
    return region;
}

} // namespace engine
