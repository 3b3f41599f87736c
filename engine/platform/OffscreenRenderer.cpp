/*
 * Draws frames without a visible window, on an accelerated renderer if asked for and available,
 * otherwise on a software one. The constructor binds a texture as render target and creates the
 * backend last, so a null backend marks any failed setup, and Render and Draw then do nothing.
 */
#include "engine/platform/OffscreenRenderer.h"

#include "engine/core/Log.h"

#include <SDL.h>

#include <cstdlib>

namespace engine {

OffscreenRenderer::OffscreenRenderer(Options options) : options_(options) {
    // A failed accelerated attempt falls through to software, which is also the direct path for
    // other kinds.
    const bool opened = (options_.kind == Kind::Accelerated && OpenAccelerated()) || OpenSoftware();
    if (!opened) return;
    target_ =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, options_.width, options_.height);
    if (!target_ || SDL_SetRenderTarget(renderer_, target_) != 0) {
        Log::Error("render: cannot make an offscreen target of {}x{}: {}", options_.width, options_.height,
                   SDL_GetError());
        return;
    }
    backend_ = std::make_unique<SdlRenderBackend>(renderer_);
    Log::Info("render: offscreen {}x{} frames on the {} renderer", options_.width, options_.height, Name());
}

OffscreenRenderer::~OffscreenRenderer() {
    // Users go before what they use: the backend and texture need the renderer, and the renderer
    // needs its surface or window.
    backend_.reset();
    if (target_) SDL_DestroyTexture(target_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
    if (window_) SDL_DestroyWindow(window_);
    if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

const std::string& OffscreenRenderer::Name() const {
    static const std::string none = "none";
    return backend_ ? backend_->RendererName() : none;
}

bool OffscreenRenderer::OpenAccelerated() {
    // A driver set in the environment takes precedence; the hint must precede video initialisation
    // to have effect.
    if (!std::getenv("SDL_VIDEODRIVER")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Log::Warning("render: no offscreen video ({}); using the software renderer", SDL_GetError());
        return false;
    }
    // Recorded at once, so the destructor balances the initialisation even when the window or
    // renderer fails below.
    videoStarted_ = true;
    window_ = SDL_CreateWindow("beatroad offscreen", 0, 0, options_.width, options_.height, SDL_WINDOW_HIDDEN);
    if (window_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
    if (!renderer_) {
        Log::Warning("render: no accelerated offscreen renderer ({}); using the software renderer", SDL_GetError());
        if (window_) SDL_DestroyWindow(window_);
        // Cleared so that the destructor does not destroy the window again after the software
        // fallback.
        window_ = nullptr;
        return false;
    }
    return true;
}

bool OffscreenRenderer::OpenSoftware() {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, options_.width, options_.height, 32, SDL_PIXELFORMAT_RGBA32);
    if (surface_) renderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (!renderer_) {
        Log::Error("render: cannot make a software renderer: {}", SDL_GetError());
        return false;
    }
    return true;
}

FrameImage OffscreenRenderer::Render() {
    if (!backend_) return {};
    backend_->DrawFrame();
    return backend_->ReadPixels();
}

void OffscreenRenderer::Draw() {
    if (!backend_) return;
    backend_->DrawFrame();
    uint32_t pixel = 0;
    SDL_Rect one{0, 0, 1, 1};
    // Reading back one pixel makes SDL flush its queued drawing and wait for the result, without
    // the cost of copying the whole frame. The final 4 is the pitch: one pixel of four bytes.
    SDL_RenderReadPixels(renderer_, &one, SDL_PIXELFORMAT_RGBA32, &pixel, 4);
}

} // namespace engine
