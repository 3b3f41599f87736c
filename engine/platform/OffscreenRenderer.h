#pragma once
// An SDL renderer with no display, for tests, benchmarks and headless screenshots: frames are
// drawn by an SdlRenderBackend into a target texture of a fixed size and read back. The
// accelerated kind uses the "offscreen" video driver (SDL_VIDEODRIVER=offscreen is set as a
// hint unless the environment names a driver), which gives the opengl renderer on Mesa with
// no X server; when that cannot start it falls back to SDL's software renderer on a surface,
// which needs no video driver at all. Which renderer runs is logged ("render: offscreen ...").
// Main thread only; one at a time per process.

#include "engine/platform/SdlRenderBackend.h"
#include "engine/render/FrameImage.h"

#include <memory>
#include <string>

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Window;

namespace engine {

class OffscreenRenderer {
public:
    enum class Kind { Accelerated, Software };
    struct Options {
        int width = 1080; // pixels
        int height = 1920;
        Kind kind = Kind::Accelerated;
    };

    explicit OffscreenRenderer(Options options);
    ~OffscreenRenderer();
    OffscreenRenderer(const OffscreenRenderer&) = delete;
    OffscreenRenderer& operator=(const OffscreenRenderer&) = delete;

    bool IsOpen() const { return backend_ != nullptr; }
    // SDL's name of the renderer ("opengl", "software").
    const std::string& Name() const;
    SdlRenderBackend& Backend() { return *backend_; }

    // Draws one frame into the target and reads it back.
    FrameImage Render();
    // Draws one frame into the target and waits until the renderer has finished it (one pixel
    // is read back), without copying the frame out.
    void Draw();

private:
    bool OpenAccelerated();
    bool OpenSoftware();

    Options options_;
    bool videoStarted_ = false;
    SDL_Window* window_ = nullptr;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* target_ = nullptr;
    std::unique_ptr<SdlRenderBackend> backend_;
};

} // namespace engine
