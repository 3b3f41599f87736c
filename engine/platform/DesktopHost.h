#pragma once
// The desktop game's host: an SDL2 window (portrait, 540×960 by default, resizable), a
// steady frame loop at the engine's target frame rate, the mouse as the primary pointer
// (the first finger down of a touch screen too: SdlEventPump), the keyboard, gamepads
// (SdlGamepads), window focus or minimise as app pause/resume, and closing the window as app
// quit.
//
// The window. It opens at the size it had when the player last left it and fullscreen if it
// was (WindowPlacement, in the engine's store once one is installed; a stored size larger than
// the display is cut to it), or at `width` × `height` when nothing is stored or the size was
// given for the run (`sizeGiven`, `beatroad --window WxH`: windowed, at that size). F11 and
// Alt+Return toggle fullscreen (the desktop's own resolution) and store it; every size the
// player resizes the window to is stored, once it changed, while it is not fullscreen. The
// window resizes freely, from 1 × 1 pixel up; on one wider than `widestAspect` (width /
// height) the game keeps its portrait shape in the middle with black bars at the sides
// (GameArea). Real time comes from the steady clock;
// this is the only place of the game that reads it. It seeds engine::Random once, from the
// system's entropy, when it is made. Main thread only.
//
// Drawing. After each Engine::RunFrame the host's SdlRenderBackend draws the world through
// the main camera and the UI canvases into the window, then the optional drawer adds its own
// drawing, then the frame is presented. Drawing never changes the engine's state.
//
// Screenshots. With `screenshotPath` set, the state after the last frame (maxFrames reached,
// or the window closed) is drawn once more into an offscreen target of the window's size and
// saved there as PNG; a run that cannot save it exits with 1. Under SDL_VIDEODRIVER=offscreen
// this needs no display: `maxFrames = N, screenshotPath = "shot.png"` runs N paced frames and
// saves the last. ScheduleTap injects a tap at a given frame for such runs.

#include "engine/core/Vector2.h"
#include "engine/platform/Engine.h"
#include "engine/platform/GameArea.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

union SDL_Event;

namespace engine {

class SdlEventPump;
class SdlRenderBackend;

class DesktopHost {
public:
    struct Options {
        std::string title = "beatroad";
        int width = 540; // window size in pixels, when none is remembered
        int height = 960;
        bool sizeGiven = false;          // width × height is this run's size, windowed, not the remembered one
        float widestAspect = 0.75f;      // width / height beyond which the game gets bars at its sides
        std::string screenshotPath = {}; // PNG of the last frame, saved after the run; empty: none
        int64_t maxFrames = -1;          // stop after this many frames (smoke runs); -1 runs until quit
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
    // What Run does before its first frame: the remembered placement is applied (from the
    // engine's store, installed by now) and the window is shown.
    void OpenWindow();
    // One frame at real time `realNow`, unpaced: events, scripted input, the frame, drawing.
    // False when the window was closed or the frame feeder stopped the run. Run calls it; a
    // test may call it with times of its own after OpenWindow.
    bool RunFrame(Nanos realNow);

    bool IsFullscreen() const;
    void SetFullscreen(bool fullscreen); // stores it
    // Window size in window coordinates.
    Vector2 WindowSize() const;
    // Where the game is drawn in the renderer's output (the rest are the bars).
    const GameArea& Area() const;

    // A tap at a screen point (pixels, origin top left): the pointer goes down before frame
    // `frame` runs (frames count from 0) and up before the next one.
    void ScheduleTap(int64_t frame, Vector2 position);

    // Called before each frame runs, after the window's events were queued, with the frame's
    // number (from 0) and the real time it will run at: where scripted input is fed and the
    // run's input recorded. Returning false ends the run with exit code 1.
    using FrameFeeder = std::function<bool(int64_t frame, Nanos realNow)>;
    void SetBeforeFrame(FrameFeeder feeder) { beforeFrame_ = std::move(feeder); }
    // Called after each frame ran, before it is drawn.
    using FrameObserver = std::function<void(int64_t frame, Nanos realNow, Nanos delta)>;
    void SetAfterFrame(FrameObserver observer) { afterFrame_ = std::move(observer); }

    // The SDL_Window, for tests that resize it as a window manager does; null when none opened.
    void* NativeWindow() const { return window_; }
    // The renderer of the window; null when the window did not open.
    SdlRenderBackend* Backend() { return backend_.get(); }

private:
    struct ScheduledTap {
        int64_t frame;
        Vector2 position;
    };

    void InjectTaps(int64_t frame);
    // Takes the window keys (F11, Alt+Return) before the game sees them.
    bool TakeWindowKey(const SDL_Event& event);
    // Stores the window's size when the player changed it.
    void RememberSize();
    void Present();
    // Follows the frame clocks' vsync wish (FrameTime::Vsync) on the renderer when it changes.
    void ApplyVsync();
    bool SaveScreenshot();

    Options options_;
    Engine engine_;
    bool vsyncOn_ = false;     // the renderer is made without vsync; the first frame applies the wish
    void* window_ = nullptr;   // SDL_Window*
    void* renderer_ = nullptr; // SDL_Renderer*
    std::unique_ptr<SdlEventPump> events_;
    std::unique_ptr<SdlRenderBackend> backend_;
    std::string error_;
    FrameFeeder beforeFrame_;
    FrameObserver afterFrame_;
    std::vector<ScheduledTap> taps_;
    int64_t framesRun_ = 0;
    Nanos lastFrameAt_ = 0;
    bool fed_ = true; // the frame feeder has not stopped the run
    bool opened_ = false;
    int lastWidth_ = 0; // the window size last seen while not fullscreen
    int lastHeight_ = 0;
};

} // namespace engine
