#include "engine/platform/DesktopHost.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/platform/SdlRenderBackend.h"

#include <SDL.h>

#include <chrono>
#include <thread>

namespace engine {
namespace {

SDL_Window* AsWindow(void* p) { return static_cast<SDL_Window*>(p); }
SDL_Renderer* AsRenderer(void* p) { return static_cast<SDL_Renderer*>(p); }

bool MapKey(SDL_Keycode code, Key& key) {
    switch (code) {
    case SDLK_SPACE: key = Key::Space; return true;
    case SDLK_c: key = Key::C; return true;
    case SDLK_ESCAPE: key = Key::Escape; return true;
    case SDLK_RETURN: key = Key::Return; return true;
    case SDLK_LEFT: key = Key::Left; return true;
    case SDLK_RIGHT: key = Key::Right; return true;
    case SDLK_UP: key = Key::Up; return true;
    case SDLK_DOWN: key = Key::Down; return true;
    case SDLK_a: key = Key::A; return true;
    case SDLK_d: key = Key::D; return true;
    default: return false;
    }
}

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
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(AsRenderer(renderer_), &w, &h);
    engine_.GetInput().SetScreenSize({static_cast<float>(w), static_cast<float>(h)});
    backend_ = std::make_unique<SdlRenderBackend>(AsRenderer(renderer_));
}

DesktopHost::~DesktopHost() {
    backend_.reset();  // its textures belong to the renderer
    if (renderer_) SDL_DestroyRenderer(AsRenderer(renderer_));
    if (window_) SDL_DestroyWindow(AsWindow(window_));
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

bool DesktopHost::PollEvents() {
    Input& input = engine_.GetInput();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
        case SDL_QUIT: return false;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID)
                input.QueuePointerDown({static_cast<float>(e.button.x), static_cast<float>(e.button.y)});
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID)
                input.QueuePointerUp({static_cast<float>(e.button.x), static_cast<float>(e.button.y)});
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which != SDL_TOUCH_MOUSEID)
                input.QueuePointerMove({static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)});
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Touch coordinates are 0..1 of the window; the first finger drives the pointer.
            if (e.tfinger.fingerId != 0 && e.type != SDL_FINGERUP) break;
            Vector2 size = input.ScreenSize();
            Vector2 p{e.tfinger.x * size.x, e.tfinger.y * size.y};
            if (e.type == SDL_FINGERDOWN) input.QueuePointerDown(p);
            else if (e.type == SDL_FINGERMOTION) input.QueuePointerMove(p);
            else input.QueuePointerUp(p);
            break;
        }
        case SDL_MOUSEWHEEL: {
            // Notches; "natural" scrolling reports them flipped.
            const float sign = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            input.QueueWheel({e.wheel.preciseX * sign, e.wheel.preciseY * sign});
            break;
        }
        case SDL_KEYDOWN: {
            Key key;
            if (!e.key.repeat && MapKey(e.key.keysym.sym, key)) input.QueueKeyDown(key);
            break;
        }
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
            case SDL_WINDOWEVENT_FOCUS_LOST:
            case SDL_WINDOWEVENT_MINIMIZED: engine_.SetApplicationPaused(true); break;
            case SDL_WINDOWEVENT_FOCUS_GAINED:
            case SDL_WINDOWEVENT_RESTORED: engine_.SetApplicationPaused(false); break;
            case SDL_WINDOWEVENT_SIZE_CHANGED: {
                int w = 0, h = 0;
                SDL_GetRendererOutputSize(AsRenderer(renderer_), &w, &h);
                input.SetScreenSize({static_cast<float>(w), static_cast<float>(h)});
                break;
            }
            default: break;
            }
            break;
        default: break;
        }
    }
    return true;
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
        if (!PollEvents()) break;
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
