#pragma once
// The renderer of a host with an SDL renderer: each frame it clears the render target to the
// main camera's background colour, draws the world through the main camera (WorldDrawer),
// then the UI canvases of the active scene (CanvasDrawer), all as SDL_RenderGeometry calls
// batched by texture. It reads the engine's state and never changes it, so drawing stays
// apart from the frame step: the host calls DrawFrame after Engine::RunFrame, or not at all.
//
// The canvas is laid out for the input's screen size (Canvas.h); the host keeps that equal to
// the game area's size: the whole output, or the part SetGameArea names, around which the
// bars are painted kBarColor. CaptureFrame draws the same frame into an offscreen target of
// the output size and reads it back (screenshots, tests).
//
// Images and text are cached for the life of the backend (TextureCache, TextRenderer); a
// steady frame allocates nothing. Main thread only; the SDL renderer must outlive it.

#include "engine/core/Color.h"
#include "engine/platform/GameArea.h"
#include "engine/render/FrameImage.h"
#include "engine/render/GeometryBatch.h"
#include "engine/render/TextRenderer.h"
#include "engine/render/TextureCache.h"
#include "engine/render/WorldDrawer.h"
#include "engine/ui/CanvasDrawer.h"

#include <filesystem>
#include <string>

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

class SdlRenderBackend {
public:
    // The clear colour when no main camera is listed.
    static constexpr Color kDefaultBackground{18 / 255.0f, 14 / 255.0f, 36 / 255.0f, 1};
    // The bars beside the game area on a window wider than the game.
    static constexpr Color kBarColor{0, 0, 0, 1};

    struct FrameStats {
        int drawCalls = 0;  // SDL_RenderGeometry calls
        int worldItems = 0; // renderers and particles drawn
    };

    explicit SdlRenderBackend(SDL_Renderer* renderer);
    ~SdlRenderBackend();
    SdlRenderBackend(const SdlRenderBackend&) = delete;
    SdlRenderBackend& operator=(const SdlRenderBackend&) = delete;

    // Draws one frame into the renderer's current target.
    void DrawFrame();
    // Draws one frame into an offscreen target the size of the renderer's output and reads it
    // back; the renderer's target is restored. Empty (logged) when the renderer cannot.
    FrameImage CaptureFrame();
    // The pixels of the renderer's current target.
    FrameImage ReadPixels();
    // Where the game is drawn in the output (the host's event pump says); an empty area (the
    // default) draws into the whole output.
    void SetGameArea(const GameArea& area) { area_ = area; }

    const FrameStats& LastFrame() const { return stats_; }
    const std::string& RendererName() const { return rendererName_; }
    TextureCache& Textures() { return textures_; }
    TextRenderer& Texts() { return texts_; }

private:
    Vector2 TargetSize() const;

    SDL_Renderer* renderer_;
    std::string rendererName_;
    TextureCache textures_;
    TextRenderer texts_;
    GeometryBatch batch_;
    WorldDrawer world_;
    CanvasDrawer canvases_;
    FrameStats stats_;
    SDL_Texture* captureTarget_ = nullptr; // kept for repeated captures of the same size
    GameArea area_;
};

} // namespace engine
