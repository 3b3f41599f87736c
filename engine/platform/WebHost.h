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
// read from it before the game starts (WebHost.js). The files are written back to IndexedDB
// after every SQLite commit and every finished download, in the next turn of the browser's
// event loop, and when the page is hidden or left; a write-back asked for while one runs
// follows it. What survives closing the tab is therefore every commit whose write-back had
// finished (normally a few milliseconds after the commit); a tab killed in between keeps
// the state before it, never a damaged store.
//
// Hiding the page (another tab, the phone's home button) pauses the app; its return resumes
// it. Main thread only; Run never returns.

#include "engine/platform/Engine.h"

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

    // Hands the frames to the browser; never returns.
    [[noreturn]] void Run();

private:
    static void FrameThunk(void* host);
    void Frame();
    void FollowPage();

    Engine engine_;
    void* window_ = nullptr;    // SDL_Window*
    void* renderer_ = nullptr;  // SDL_Renderer*
    std::unique_ptr<SdlEventPump> events_;
    std::unique_ptr<SdlRenderBackend> backend_;
    std::string error_;
    FrameFeeder beforeFrame_;
    StatusReporter status_;
    bool stopped_ = false;
    int64_t framesRun_ = 0;
    Nanos lastFrameAt_ = 0;
    int pageWidth_ = 0;  // CSS pixels
    int pageHeight_ = 0;
    double pixelRatio_ = 0;
};

} // namespace engine
