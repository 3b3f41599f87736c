/*
 * Runs the game loop on an SDL window. The constructor builds window, renderer, event pump and
 * render backend in that order, and Run shows the window and then repeats RunFrame until a frame
 * returns false or the frame limit is reached. Each frame takes in events and scheduled taps,
 * steps the engine and presents the result. The frame counter numbers the taps and the callbacks
 * alike, and the last known windowed size is shared by opening, resizing and leaving fullscreen.
 */
#include "engine/platform/DesktopHost.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/platform/SdlEventPump.h"
#include "engine/platform/SdlRenderBackend.h"
#include "engine/platform/WindowPlacement.h"
#include "engine/store/KeyValueStore.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <thread>

namespace engine {
namespace {

SDL_Window* AsWindow(void* p) { return static_cast<SDL_Window*>(p); }
SDL_Renderer* AsRenderer(void* p) { return static_cast<SDL_Renderer*>(p); }

// The size cut to the display the window is on (a size stored on a larger screen).
void FitDisplay(SDL_Window* window, int& width, int& height) {
    // Width and height are cut separately, so the proportions may change: 2560x1440 on a usable
    // area of 1920x1040 becomes 1920x1040. If the display cannot be queried, both stay as they
    // were.
    SDL_Rect bounds;
    const int display = SDL_GetWindowDisplayIndex(window);
    if (display < 0 || SDL_GetDisplayUsableBounds(display, &bounds) != 0 || bounds.w <= 0 || bounds.h <= 0) return;
    width = std::min(width, bounds.w);
    height = std::min(height, bounds.h);
}

} // namespace

// Each failing step fills error_ and returns at once, so the event pump and the backend exist only
// when both window and renderer do. Run checks for the renderer before it uses them.
DesktopHost::DesktopHost(Options options) : options_(std::move(options)) {
    Log::Debug("platform: random seed {}", Random::SeedFromEntropy());
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error_ = std::string("platform: cannot start SDL video: ") + SDL_GetError();
        Log::Error("{}", error_);
        return;
    }
    // Hidden until OpenWindow has given it its remembered size.
    window_ = SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options_.width,
                               options_.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN);
    if (!window_) {
        error_ = std::string("platform: cannot open a window: ") + SDL_GetError();
        Log::Error("{}", error_);
        return;
    }
    renderer_ = SDL_CreateRenderer(AsWindow(window_), -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
    // Software rendering is the fallback when no accelerated renderer with target textures can be
    // had.
    if (!renderer_) renderer_ = SDL_CreateRenderer(AsWindow(window_), -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) {
        error_ = std::string("platform: cannot create a renderer: ") + SDL_GetError();
        Log::Error("{}", error_);
        return;
    }
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(AsRenderer(renderer_), &info) == 0)
        Log::Info("platform: window {}x{} on the {} renderer ({} video driver)", options_.width, options_.height,
                  info.name, SDL_GetCurrentVideoDriver());
    events_ = std::make_unique<SdlEventPump>(engine_, window_, renderer_);
    events_->SetWidestAspect(options_.widestAspect);
    // The callback captures this, so the host must stay at the same address while the pump can
    // call it.
    events_->SetHostEvents([this](const SDL_Event& event) { return TakeWindowKey(event); });
    backend_ = std::make_unique<SdlRenderBackend>(AsRenderer(renderer_));
}

// Tears down in reverse order of creation: backend, renderer, window, then the SDL subsystems.
DesktopHost::~DesktopHost() {
    backend_.reset(); // its textures belong to the renderer
    if (renderer_) SDL_DestroyRenderer(AsRenderer(renderer_));
    if (window_) SDL_DestroyWindow(AsWindow(window_));
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void DesktopHost::ScheduleTap(int64_t frame, Vector2 position) { taps_.push_back({frame, position}); }

// A tap spans two frames: one scheduled for frame 10 queues its press in frame 10 and its release
// in frame 11, at the same position.
void DesktopHost::InjectTaps(int64_t frame) {
    Input& input = engine_.GetInput();
    for (const ScheduledTap& tap : taps_) {
        if (tap.frame == frame) input.QueuePointerDown(tap.position);
        if (tap.frame + 1 == frame) input.QueuePointerUp(tap.position);
    }
}

// Takes effect once; later calls return at the opened_ check. A size given in the options skips
// the stored placement altogether, the stored fullscreen state included.
void DesktopHost::OpenWindow() {
    if (!IsOpen() || opened_) return;
    opened_ = true;
    KeyValueStore* store = Service<KeyValueStore>::TryGet();
    if (store && !options_.sizeGiven) {
        const WindowPlacement placement = WindowPlacement::Read(*store);
        // A stored size counts only when both halves are present. It is applied before fullscreen,
        // while the window is still windowed.
        if (placement.width && placement.height) {
            int width = *placement.width, height = *placement.height;
            FitDisplay(AsWindow(window_), width, height);
            SDL_SetWindowSize(AsWindow(window_), width, height);
            SDL_SetWindowPosition(AsWindow(window_), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
        }
        if (placement.fullscreen) SetFullscreen(true);
    }
    SDL_ShowWindow(AsWindow(window_));
    SDL_GetWindowSize(AsWindow(window_), &lastWidth_, &lastHeight_);
    events_->UpdateScreenSize();
}

bool DesktopHost::IsFullscreen() const {
    // The desktop fullscreen flag is made of more than one bit and contains the plain fullscreen
    // bit, so the whole mask is compared; a nonzero test would accept plain fullscreen too.
    return window_ &&
           (SDL_GetWindowFlags(AsWindow(window_)) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
}

// The new state is stored only after SDL has accepted the switch, so a failed one leaves the
// remembered state alone.
void DesktopHost::SetFullscreen(bool fullscreen) {
    if (!window_) return;
    if (SDL_SetWindowFullscreen(AsWindow(window_), fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::Warning("platform: cannot turn fullscreen {} ({})", fullscreen ? "on" : "off", SDL_GetError());
        return;
    }
    Log::Info("platform: fullscreen {}", fullscreen ? "on" : "off");
    // Back at the size it had before, whether or not the window manager restores it.
    if (!fullscreen && lastWidth_ > 0 && lastHeight_ > 0) SDL_SetWindowSize(AsWindow(window_), lastWidth_, lastHeight_);
    if (KeyValueStore* store = Service<KeyValueStore>::TryGet()) WindowPlacement::WriteFullscreen(*store, fullscreen);
    events_->UpdateScreenSize();
}

Vector2 DesktopHost::WindowSize() const {
    int w = 0, h = 0;
    if (window_) SDL_GetWindowSize(AsWindow(window_), &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

const GameArea& DesktopHost::Area() const { return events_->Area(); }

bool DesktopHost::TakeWindowKey(const SDL_Event& event) {
    if (event.type != SDL_KEYDOWN) return false;
    const SDL_Keysym& key = event.key.keysym;
    const bool toggle =
        key.sym == SDLK_F11 || ((key.sym == SDLK_RETURN || key.sym == SDLK_KP_ENTER) && (key.mod & KMOD_ALT) != 0);
    if (!toggle) return false;
    // Key repeats are still taken, but only the first press toggles; holding F11 would otherwise
    // flip the window back and forth.
    if (!event.key.repeat) SetFullscreen(!IsFullscreen());
    return true;
}

// Called every frame, but writes to the store only when the size has changed. Fullscreen sizes are
// passed over, so lastWidth_ and lastHeight_ keep the windowed size to return to.
void DesktopHost::RememberSize() {
    if (IsFullscreen()) return;
    int w = 0, h = 0;
    SDL_GetWindowSize(AsWindow(window_), &w, &h);
    if ((w == lastWidth_ && h == lastHeight_) || w <= 0 || h <= 0) return;
    lastWidth_ = w;
    lastHeight_ = h;
    if (KeyValueStore* store = Service<KeyValueStore>::TryGet()) WindowPlacement::WriteSize(*store, w, h);
}

void DesktopHost::Present() {
    backend_->SetGameArea(events_->Area());
    backend_->DrawFrame();
    SDL_RenderPresent(AsRenderer(renderer_));
}

bool DesktopHost::SaveScreenshot() {
    FrameImage frame = backend_->CaptureFrame();
    if (frame.IsEmpty() || !frame.SavePng(options_.screenshotPath)) return false;
    Log::Info("platform: saved frame {} ({}x{}) after {} frames", options_.screenshotPath, frame.width, frame.height,
              framesRun_);
    return true;
}

void DesktopHost::ApplyVsync() {
    const bool wanted = engine_.Time().Vsync();
    if (!renderer_ || wanted == vsyncOn_) return;
    if (SDL_RenderSetVSync(AsRenderer(renderer_), wanted ? 1 : 0) != 0)
        Log::Warning("platform: cannot turn vsync {} ({})", wanted ? "on" : "off", SDL_GetError());
    // Recorded even when SDL refuses, so the call and its warning come once per change of the
    // setting, not every frame.
    vsyncOn_ = wanted;
}

// framesRun_ goes up only after both callbacks, so taps, beforeFrame_ and afterFrame_ see the same
// number, starting from the count before this frame. A false from beforeFrame_ stays in fed_ and
// turns the result of Run into 1; a false from Pump leaves fed_ as it was.
bool DesktopHost::RunFrame(Nanos realNow) {
    if (!events_->Pump()) return false;
    RememberSize();
    InjectTaps(framesRun_);
    if (beforeFrame_ && !(fed_ = beforeFrame_(framesRun_, realNow))) return false;
    engine_.RunFrame(realNow);
    if (afterFrame_) afterFrame_(framesRun_, realNow, realNow - lastFrameAt_);
    lastFrameAt_ = realNow;
    ++framesRun_;
    ApplyVsync();
    Present();
    return true;
}

int DesktopHost::Run() {
    if (!IsOpen() || !renderer_) return 1;
    OpenWindow();
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    Clock::time_point next = start;
    // A negative maxFrames means no limit.
    while (options_.maxFrames < 0 || framesRun_ < options_.maxFrames) {
        const Nanos now = std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - start).count();
        if (!RunFrame(now)) break;
        // Pace to the target frame rate (0: no cap); if a frame ran late, start the next one at once.
        const int fps = engine_.Time().TargetFrameRate();
        Clock::time_point wake = Clock::now();
        if (fps <= 0) {
            // Keeps the schedule at the present, so a cap set later counts from now and not from
            // an old deadline.
            next = wake;
            continue;
        }
        // Counted from the previous deadline, not from now, so oversleeping does not add up. At 50
        // fps deadlines fall at 20 and 40 ms; if the second frame ends at 47, next becomes 47 and
        // the following deadline is 67, with no burst of short frames to catch up.
        next += std::chrono::nanoseconds(kNanosPerSecond / fps);
        if (next > wake)
            std::this_thread::sleep_until(next);
        else
            next = wake;
    }
    // No screenshot path counts as saved; a requested screenshot that fails makes the exit code 1.
    const bool saved = options_.screenshotPath.empty() || SaveScreenshot();
    engine_.Quit();
    return saved && fed_ ? 0 : 1;
}

} // namespace engine
