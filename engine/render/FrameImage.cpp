/*
 * Reads single pixels from a captured frame and writes the frame to disk as a PNG through
 * SDL_image.
 */
#include "engine/render/FrameImage.h"

#include "engine/core/Log.h"

#include <SDL.h>
#include <SDL_image.h>

namespace engine {

Rgba8 FrameImage::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return {0, 0, 0, 0};
    // Widened to size_t before multiplying, so the offset is not computed in int.
    const uint8_t* p = rgba.data() + (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
    return {p[0], p[1], p[2], p[3]};
}

bool FrameImage::SavePng(const std::filesystem::path& path) const {
    if (IsEmpty()) {
        Log::Error("render: cannot save {}: no frame", path.string());
        return false;
    }
    std::error_code error;
    // The error code is not checked; if the folder is missing, the save below fails and is logged.
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), error);
    // The surface borrows the pixel buffer without copying it, so freeing the surface leaves rgba
    // intact.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(rgba.data()), width, height, 32,
                                                              width * 4, SDL_PIXELFORMAT_RGBA32);
    const bool saved = surface && IMG_SavePNG(surface, path.string().c_str()) == 0;
    if (!saved) Log::Error("render: cannot save {}: {}", path.string(), SDL_GetError());
    if (surface) SDL_FreeSurface(surface);
    return saved;
}

} // namespace engine
