#include "engine/platform/DesktopHost.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/platform/SdlEventPump.h"
#include "engine/platform/SdlRenderBackend.h"

#include <SDL.h>

#include <chrono>
#include <thread>

namespace engine {
namespace {

SDL_Window* AsWindow(void* p) { return static_cast<SDL_Window*>(p); }
SDL_Renderer* AsRenderer(void* p) { return static_cast<SDL_Renderer*>(p); }

} // namespace

DesktopHost::DesktopHost(Options options) : options_(std::move(options)) {
    Log::Debug("platform: random seed {}", Random::SeedFromEntropy());
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error_ = std::string("platform: cannot start SDL video: ") + SDL_GetError();
        Log::Error("{}", error_);
        return;
    }
    window_ = SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options_.width,
                               options_.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
        error_ = std::string("platform: cannot open a window: ") + SDL_GetError();
        Log::Error("{}", error_);
        return;
    }
    renderer_ = SDL_CreateRenderer(AsWindow(window_), -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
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
    backend_ = std::make_unique<SdlRenderBackend>(AsRenderer(renderer_));
}

DesktopHost::~DesktopHost() {
    backend_.reset();  // its textures belong to the renderer
    if (renderer_) SDL_DestroyRenderer(AsRenderer(renderer_));
    if (window_) SDL_DestroyWindow(AsWindow(window_));
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void DesktopHost::ScheduleTap(int64_t frame, Vector2 position) { taps_.push_back({frame, position}); }

void DesktopHost::InjectTaps(int64_t frame) {
    Input& input = engine_.GetInput();
    for (const ScheduledTap& tap : taps_) {
        if (tap.frame == frame) input.QueuePointerDown(tap.position);
        if (tap.frame + 1 == frame) input.QueuePointerUp(tap.position);
    }
}

void DesktopHost::Present() {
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
    vsyncOn_ = wanted;
}

int DesktopHost::Run() {
    if (!IsOpen() || !renderer_) return 1;
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    Clock::time_point next = start;
    Nanos last = 0;
    bool fed = true;
    while (options_.maxFrames < 0 || framesRun_ < options_.maxFrames) {
        if (!events_->Pump()) break;
        InjectTaps(framesRun_);
        Nanos now = std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - start).count();
        if (beforeFrame_ && !(fed = beforeFrame_(framesRun_, now))) break;
        engine_.RunFrame(now);
        if (afterFrame_) afterFrame_(framesRun_, now, now - last);
        last = now;
        ++framesRun_;
        ApplyVsync();
        Present();
        // Pace to the target frame rate (0: no cap); if a frame ran late, start the next one at once.
        const int fps = engine_.Time().TargetFrameRate();
        Clock::time_point wake = Clock::now();
        if (fps <= 0) {
            next = wake;
            continue;
        }
        next += std::chrono::nanoseconds(kNanosPerSecond / fps);
        if (next > wake)
            std::this_thread::sleep_until(next);
        else
            next = wake;
    }
    const bool saved = options_.screenshotPath.empty() || SaveScreenshot();
    engine_.Quit();
    return saved && fed ? 0 : 1;
}

} // namespace engine
