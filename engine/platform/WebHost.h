#pragma once
// The browser page's host: the game on a canvas that fills the page, its frames driven by
// the browser (requestAnimationFrame), in the same order as the desktop's: the SDL events
// (touch, mouse, keys: SdlEventPump), the frame feeder, Engine::RunFrame, the frame
// observer, then drawing (SdlRenderBackend on WebGL) — the page shows what was drawn when
// the callback returns. A display faster than the engine's target frame rate skips
// callbacks, so a 120 Hz phone still runs 60 frames a second. Real time is the steady
// clock (the page's performance.now); the host is its only reader.
//
// The canvas follows the page: its size in CSS pixels, the device pixel ratio (a phone's
// 3 gives three renderer pixels per CSS pixel) and turns of the phone are read every frame
// and applied to the window and the input's screen size.
//
// Storage: the persistent folder lives in the page's file system, mounted on IndexedDB and
// read from it before the game starts (WebHost.js). At the end of every frame in which the
// store committed or a download finished (and at start, for what start-up wrote: the store's
// backup copy), the files that changed are handed to IndexedDB in one transaction, in that
// same turn of the browser's event loop; so does hiding or leaving the page. A transaction
// begun before a tab closes is kept by the browser (Chromium's is: the browser tests close a
// tab right after a purchase). So what survives closing the tab at any moment is every
// commit of every frame that has ended, and nothing half-written (IndexedDB keeps a
// transaction whole or not at all). A browser or machine crash may lose the last
// commits, as a power cut may on the desktop. A write that fails (a file renamed under it,
// no room) falls back to emscripten's full reconciliation (FS.syncfs), tried again 0.2 s
// later up to 5 times in a row.
//
// Hiding the page (another tab, the phone's home button) pauses the app; its return resumes
// it. Main thread only; Run never returns.

#include "engine/platform/Engine.h"

#include <array>
#include <functional>
#include <memory>
#include <string>

namespace engine {

class SdlEventPump;
class SdlRenderBackend;

class WebHost {
public:
    // The page's persistent storage in its file system (IndexedDB behind it).
    static constexpr const char* PersistentFolder = "/persistent";

    struct Options {
        std::string title = "beatroad";
    };

    explicit WebHost(Options options);
    ~WebHost();
    WebHost(const WebHost&) = delete;
    WebHost& operator=(const WebHost&) = delete;

    Engine& GetEngine() { return engine_; }
    bool IsOpen() const { return renderer_ != nullptr; }
    const std::string& Error() const { return error_; }

    // Called before each frame runs, after the page's events were queued, with the frame's
    // number (from 0) and its real time: where scripted input is fed. Returning false stops
    // the frames (the page then shows the last one).
    using FrameFeeder = std::function<bool(int64_t frame, Nanos realNow)>;
    void SetBeforeFrame(FrameFeeder feeder) { beforeFrame_ = std::move(feeder); }

    // The page's test hook: window.beatroad.status() returns what this gives (a JSON
    // object's text), made only when asked.
    using StatusReporter = std::function<std::string()>;
    void SetStatusReporter(StatusReporter reporter) { status_ = std::move(reporter); }
    std::string Status() const { return status_ ? status_() : "{}"; }

    // The last frames' timings (up to FrameTimingCount, oldest first), for benchmarks of the
    // page: window.beatroad.frames() returns them as {"interval": [...], "work": [...],
    // "draw": [...]} in milliseconds of the steady clock. `interval` is the time since the
    // frame before it ran, `work` the engine's frame (Engine::RunFrame: the game's own work),
    // `draw` the drawing and presenting of it. Kept in a fixed ring: frames allocate nothing.
    static constexpr int FrameTimingCount = 2048;
    std::string FrameTimings() const;

    // Hands the frames to the browser; never returns.
    [[noreturn]] void Run();

private:
    static void FrameThunk(void* host);
    void Frame();
    void FollowPage();

    Engine engine_;
    void* window_ = nullptr;   // SDL_Window*
    void* renderer_ = nullptr; // SDL_Renderer*
    std::unique_ptr<SdlEventPump> events_;
    std::unique_ptr<SdlRenderBackend> backend_;
    std::string error_;
    FrameFeeder beforeFrame_;
    StatusReporter status_;
    struct FrameTiming {
        float intervalMs = 0;
        float workMs = 0;
        float drawMs = 0;
    };
    std::array<FrameTiming, FrameTimingCount> timings_{};
    int64_t timingsKept_ = 0;   // frames timed so far; the ring holds the last FrameTimingCount
    bool filesChanged_ = false; // a store commit or a finished download since the last write-back
    bool stopped_ = false;
    int64_t framesRun_ = 0;
    Nanos lastFrameAt_ = 0;
    int pageWidth_ = 0; // CSS pixels
    int pageHeight_ = 0;
    double pixelRatio_ = 0;
};

} // namespace engine
