#pragma once
// The desktop game's host: an SDL2 window (portrait, 540×960 by default, resizable), a
// steady frame loop at the engine's target frame rate, the mouse as the primary pointer
// (the first finger of a touch screen too), the keyboard, window focus or minimise as app
// pause/resume, and closing the window as app quit. Real time comes from the steady clock;
// this is the only place of the game that reads it. Main thread only.

#include "engine/platform/Engine.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace engine {

class DesktopHost {
public:
    struct Options {
        std::string title = "beatroad";
        int width = 540;   // window size in pixels
        int height = 960;
        int64_t maxFrames = -1;  // stop after this many frames (smoke runs); -1 runs until quit
    };

    explicit DesktopHost(Options options);
    ~DesktopHost();
    DesktopHost(const DesktopHost&) = delete;
    DesktopHost& operator=(const DesktopHost&) = delete;

    Engine& GetEngine() { return engine_; }
    bool IsOpen() const { return window_ != nullptr; }
    const std::string& Error() const { return error_; }

    // Runs frames until the window is closed (or maxFrames); returns the process exit code.
    int Run();

    // Called after every frame with the renderer's drawing done by the host's drawer.
    using Drawer = std::function<void()>;
    void SetDrawer(Drawer drawer) { drawer_ = std::move(drawer); }

private:
    bool PollEvents();
    void Present();

    Options options_;
    Engine engine_;
    void* window_ = nullptr;    // SDL_Window*
    void* renderer_ = nullptr;  // SDL_Renderer*
    std::string error_;
    Drawer drawer_;
    int64_t framesRun_ = 0;
};

} // namespace engine
