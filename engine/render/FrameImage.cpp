/*
 * Reads and writes PNG files through SDL surfaces and joins several images into one. Pixels sit in
 * one packed buffer, four bytes each with the top row first, so byte offsets follow from the width
 * alone. SDL failures are logged and reported through the return value.
 */
#include "engine/render/FrameImage.h"

#include "engine/core/Assert.h"
#include "engine/core/Log.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstring>

namespace engine {

Rgba8 FrameImage::At(int x, int y) const {
    // In an image 10 pixels wide, pixel (3, 2) starts at byte (2 * 10 + 3) * 4 = 92.
    if (x < 0 || y < 0 || x >= width || y >= height) return {0, 0, 0, 0};
    const uint8_t* p = rgba.data() + (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
    return {p[0], p[1], p[2], p[3]};
}

bool FrameImage::SavePng(const std::filesystem::path& path) const {
    if (IsEmpty()) {
        Log::Error("render: cannot save {}: no frame", path.string());
        return false;
    }
    std::error_code error;
    // A folder that cannot be made sets error and does not throw; it shows up as a failed save
    // below.
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), error);
    // The surface borrows the pixels of rgba, so freeing it leaves them alone.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(rgba.data()), width, height, 32,
                                                              width * 4, SDL_PIXELFORMAT_RGBA32);
    const bool saved = surface && IMG_SavePNG(surface, path.string().c_str()) == 0;
    if (!saved) Log::Error("render: cannot save {}: {}", path.string(), SDL_GetError());
    if (surface) SDL_FreeSurface(surface);
    return saved;
}

std::optional<FrameImage> FrameImage::LoadPng(const std::filesystem::path& path) {
    SDL_Surface* loaded = IMG_Load(path.string().c_str());
    // Conversion makes a second surface, so the loaded one can go at once; a failure of either
    // step leaves rgba null.
    SDL_Surface* rgba = loaded ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
    if (loaded) SDL_FreeSurface(loaded);
    if (!rgba) {
        Log::Error("render: cannot read {}: {}", path.string(), SDL_GetError());
        return std::nullopt;
    }
    FrameImage image{rgba->w, rgba->h, std::vector<uint8_t>(static_cast<size_t>(rgba->w) * rgba->h * 4)};
    const size_t rowBytes = static_cast<size_t>(rgba->w) * 4;
    SDL_LockSurface(rgba);
    // Copied row by row because a surface's pitch may exceed its width * 4, while the image has no
    // padding.
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(image.rgba.data() + y * rowBytes, static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch,
                    rowBytes);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return image;
}

FrameImage FrameImage::SideBySide(const std::vector<FrameImage>& frames, int gap, Rgba8 background) {
    FrameImage joined;
    if (frames.empty()) return joined;
    for (const FrameImage& frame : frames) {
        BR_ASSERT(frame.rgba.size() == static_cast<size_t>(frame.width) * frame.height * 4,
                  "FrameImage pixels do not match its size");
        joined.width += frame.width;
        joined.height = std::max(joined.height, frame.height);
    }
    // Gaps lie only between frames: widths 100 and 50 with gap 10 make 160, and the second frame
    // starts at 110.
    joined.width += gap * static_cast<int>(frames.size() - 1);
    joined.rgba.resize(static_cast<size_t>(joined.width) * joined.height * 4);
    for (size_t i = 0; i < joined.rgba.size(); i += 4) {
        joined.rgba[i] = background.r;
        joined.rgba[i + 1] = background.g;
        joined.rgba[i + 2] = background.b;
        joined.rgba[i + 3] = background.a;
    }
    int left = 0;
    for (const FrameImage& frame : frames) {
        const size_t rowBytes = static_cast<size_t>(frame.width) * 4;
        for (int y = 0; y < frame.height; ++y)
            std::memcpy(joined.rgba.data() + (static_cast<size_t>(y) * joined.width + left) * 4,
                        frame.rgba.data() + y * rowBytes, rowBytes);
        left += frame.width + gap;
    }
    return joined;
}

} // namespace engine
