/*
 * Draws a frame in a fixed order into the renderer's current target: clear, world, canvases, then
 * a flush of the one batch both drawers share. CaptureFrame reuses DrawFrame by binding a cached
 * texture as the target, reads it back through ReadPixels while it is still bound, and then
 * restores the earlier target. Both DrawFrame and ReadPixels take their size from TargetSize, so
 * they follow whichever target is set.
 */
#include "engine/platform/SdlRenderBackend.h"

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderWorld.h"

#include <SDL.h>

namespace engine {

// world_ and canvases_ are built from textures_ and texts_, so those must stay declared before
// them in the class.
SdlRenderBackend::SdlRenderBackend(SDL_Renderer* renderer)
    : renderer_(renderer), textures_(renderer), texts_(renderer), batch_(renderer), world_(textures_),
      canvases_(textures_, texts_) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer_, &info) == 0) rendererName_ = info.name;
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

SdlRenderBackend::~SdlRenderBackend() {
    if (captureTarget_) SDL_DestroyTexture(captureTarget_);
}

Vector2 SdlRenderBackend::TargetSize() const {
    int w = 0, h = 0;
    if (SDL_Texture* target = SDL_GetRenderTarget(renderer_))
        SDL_QueryTexture(target, nullptr, nullptr, &w, &h);
    else
        SDL_GetRendererOutputSize(renderer_, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

void SdlRenderBackend::DrawFrame() {
    const Vector2 target = TargetSize();
    // True when the area is smaller than the target in at least one direction: 1080x1920 in a
    // target of 1920x1920 leaves bars, while an area of the full size takes the plain path.
    const bool inArea = area_.width > 0 && area_.height > 0 &&
                        (area_.width < static_cast<int>(target.x) || area_.height < static_cast<int>(target.y));
    const Vector2 size = inArea ? Vector2{static_cast<float>(area_.width), static_cast<float>(area_.height)} : target;
    const RenderWorld* world = Service<RenderWorld>::TryGet();
    const Camera* camera = world ? world->MainCamera() : nullptr;
    const Rgba8 background = ToRgba8(camera ? camera->BackgroundColor() : kDefaultBackground);
    if (inArea) {
        // The bars: the clear ignores the viewport, then the area gets the background.
        const Rgba8 bars = ToRgba8(kBarColor);
        SDL_SetRenderDrawColor(renderer_, bars.r, bars.g, bars.b, 255);
        SDL_RenderClear(renderer_);
        const SDL_Rect viewport{area_.x, area_.y, area_.width, area_.height};
        SDL_RenderSetViewport(renderer_, &viewport);
        SDL_SetRenderDrawColor(renderer_, background.r, background.g, background.b, 255);
        // A null rectangle fills the current viewport, so the bars keep their colour.
        SDL_RenderFillRect(renderer_, nullptr);
    } else {
        SDL_SetRenderDrawColor(renderer_, background.r, background.g, background.b, 255);
        SDL_RenderClear(renderer_);
    }

    batch_.ResetStats();
    // A camera is only found through a world, so `world` is not null here. Without a camera the
    // canvases are still drawn, over the default background.
    if (camera && size.x > 0 && size.y > 0) world_.Draw(*world, *camera, size, batch_);
    canvases_.DrawAll(batch_);
    // Must come before the viewport is reset, or geometry still in the batch would be drawn
    // without the area's offset, and before the draw calls are counted.
    batch_.Flush();
    if (inArea) SDL_RenderSetViewport(renderer_, nullptr);
    texts_.EndFrame();
    stats_ = {batch_.DrawCalls(), camera ? world_.ItemsDrawn() : 0};
}

FrameImage SdlRenderBackend::CaptureFrame() {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    int targetW = 0, targetH = 0;
    if (captureTarget_) SDL_QueryTexture(captureTarget_, nullptr, nullptr, &targetW, &targetH);
    // The texture is made again only when the output size has changed. If that fails,
    // captureTarget_ is null and the next capture tries again.
    if (!captureTarget_ || targetW != w || targetH != h) {
        if (captureTarget_) SDL_DestroyTexture(captureTarget_);
        captureTarget_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, w, h);
        if (!captureTarget_) {
            Log::Error("render: cannot make an offscreen target of {}x{}: {}", w, h, SDL_GetError());
            return {};
        }
    }
    // May be null, which stands for the default target; passing null back later restores that.
    SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
    if (SDL_SetRenderTarget(renderer_, captureTarget_) != 0) {
        Log::Error("render: cannot draw offscreen: {}", SDL_GetError());
        return {};
    }
    DrawFrame();
    // Has to happen before the target is restored, since ReadPixels reads whatever is bound.
    FrameImage image = ReadPixels();
    SDL_SetRenderTarget(renderer_, previous);
    return image;
}

FrameImage SdlRenderBackend::ReadPixels() {
    const Vector2 size = TargetSize();
    FrameImage image;
    image.width = static_cast<int>(size.x);
    image.height = static_cast<int>(size.y);
    if (image.IsEmpty()) return {};
    // Four bytes per pixel with no padding between rows, matching the pitch of width * 4 below:
    // 1080x1920 takes 8,294,400 bytes.
    image.rgba.resize(static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4);
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, image.rgba.data(), image.width * 4) != 0) {
        Log::Error("render: cannot read the frame back: {}", SDL_GetError());
        return {};
    }
    return image;
}

} // namespace engine
