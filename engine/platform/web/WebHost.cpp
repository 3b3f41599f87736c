#include "engine/platform/WebHost.h"

#include "engine/core/Log.h"
#include "engine/platform/SdlEventPump.h"
#include "engine/platform/SdlRenderBackend.h"
#include "engine/store/SqliteCommitListener.h"
#include "engine/ui/Button.h"
#include "engine/ui/ButtonLocator.h"

#include <SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <optional>

namespace engine {
namespace {

SDL_Window* AsWindow(void* p) { return static_cast<SDL_Window*>(p); }
SDL_Renderer* AsRenderer(void* p) { return static_cast<SDL_Renderer*>(p); }

WebHost* current = nullptr; // the page has one host

// Hands the page's changed files to IndexedDB now, in this turn of the event loop.
void WriteBackNow() {
    EM_ASM({ Module.beatroadStorage.writeNow(); });
}

// A callback that comes early by up to this much still runs: rAF times jitter.
constexpr Nanos kFrameSlack = 2'000'000;

Nanos SteadyNow() {
    static const auto start = std::chrono::steady_clock::now();
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - start).count();
}

} // namespace

WebHost::WebHost(Options options) {
    current = this;
    // SDL listens for keys on the whole window (its default), so no focus on the canvas is needed.
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error_ = std::string("platform: cannot start SDL video: ") + SDL_GetError();
        Log::Error("{}", error_);
        return;
    }
    double width = 0, height = 0;
    emscripten_get_element_css_size("#canvas", &width, &height);
    window_ = SDL_CreateWindow(options.title.c_str(), 0, 0, static_cast<int>(width), static_cast<int>(height),
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
        error_ = std::string("platform: cannot open the canvas: ") + SDL_GetError();
        Log::Error("{}", error_);
        return;
    }
    renderer_ = SDL_CreateRenderer(AsWindow(window_), -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
    if (!renderer_) {
        error_ = std::string("platform: cannot draw on the canvas (no WebGL?): ") + SDL_GetError();
        Log::Error("{}", error_);
        return;
    }
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(AsRenderer(renderer_), &info) == 0)
        Log::Info("platform: page on the {} renderer", info.name);
    events_ = std::make_unique<SdlEventPump>(engine_, window_, renderer_);
    backend_ = std::make_unique<SdlRenderBackend>(AsRenderer(renderer_));
    FollowPage();
    // Inside a commit the database is not written yet: the frame's end writes it back.
    SetSqliteCommitListener([this] { filesChanged_ = true; });
    engine_.Http().SetFileCommittedListener([this](const std::filesystem::path&) { filesChanged_ = true; });
}

WebHost::~WebHost() {
    SetSqliteCommitListener({});
    current = nullptr;
    backend_.reset();
    if (renderer_) SDL_DestroyRenderer(AsRenderer(renderer_));
    if (window_) SDL_DestroyWindow(AsWindow(window_));
}

void WebHost::Run() {
    WriteBackNow(); // what start-up wrote (the store's backup copy among it)
    emscripten_set_main_loop_arg(&WebHost::FrameThunk, this, 0, 1);
    __builtin_unreachable();
}

void WebHost::FrameThunk(void* host) { static_cast<WebHost*>(host)->Frame(); }

// The page's size in CSS pixels and its pixel ratio; the window takes the CSS size and SDL
// gives the canvas ratio × as many pixels.
void WebHost::FollowPage() {
    const int width = EM_ASM_INT({ return document.documentElement.clientWidth; });
    const int height = EM_ASM_INT({ return document.documentElement.clientHeight; });
    const double ratio = emscripten_get_device_pixel_ratio();
    if (width == pageWidth_ && height == pageHeight_ && ratio == pixelRatio_) return;
    pageWidth_ = width;
    pageHeight_ = height;
    pixelRatio_ = ratio;
    SDL_SetWindowSize(AsWindow(window_), width, height);
    events_->UpdateScreenSize();
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(AsRenderer(renderer_), &w, &h);
    Log::Info("platform: page {}x{} CSS pixels at ratio {}, drawing {}x{}", width, height, ratio, w, h);
}

void WebHost::Frame() {
    if (stopped_ || !IsOpen()) return;
    const Nanos now = SteadyNow();
    const int fps = engine_.Time().TargetFrameRate();
    if (fps > 0 && framesRun_ > 0 && now - lastFrameAt_ < kNanosPerSecond / fps - kFrameSlack) return;
    FollowPage();
    events_->Pump();
    if (beforeFrame_ && !beforeFrame_(framesRun_, now)) {
        stopped_ = true;
        Log::Error("platform: the frame feeder stopped the game after {} frames", framesRun_);
        return;
    }
    engine_.RunFrame(now);
    const Nanos worked = SteadyNow();
    backend_->DrawFrame();
    SDL_RenderPresent(AsRenderer(renderer_));
    if (filesChanged_) {
        filesChanged_ = false;
        WriteBackNow();
    }
    const Nanos drawn = SteadyNow();
    if (framesRun_ > 0) {
        constexpr double kMsPerNano = 1e-6;
        timings_[timingsKept_ % FrameTimingCount] = {static_cast<float>((now - lastFrameAt_) * kMsPerNano),
                                                     static_cast<float>((worked - now) * kMsPerNano),
                                                     static_cast<float>((drawn - worked) * kMsPerNano)};
        ++timingsKept_;
    }
    lastFrameAt_ = now;
    ++framesRun_;
}

std::string WebHost::FrameTimings() const {
    const int64_t count = std::min<int64_t>(timingsKept_, FrameTimingCount);
    std::string interval, work, draw;
    for (int64_t i = timingsKept_ - count; i < timingsKept_; ++i) {
        const FrameTiming& t = timings_[i % FrameTimingCount];
        const char* comma = i + 1 < timingsKept_ ? "," : "";
        interval += fmt::format("{:.3f}{}", t.intervalMs, comma);
        work += fmt::format("{:.3f}{}", t.workMs, comma);
        draw += fmt::format("{:.3f}{}", t.drawMs, comma);
    }
    return fmt::format(R"({{"interval":[{}],"work":[{}],"draw":[{}]}})", interval, work, draw);
}

} // namespace engine

extern "C" {

// For window.beatroad.status(): the host's status text, valid until the next call.
EMSCRIPTEN_KEEPALIVE const char* beatroad_status() {
    static std::string text;
    text = engine::current ? engine::current->Status() : "{}";
    return text.c_str();
}

// For window.beatroad.button(target): where the button a script would tap ("Play",
// "#PauseButton": ButtonLocator) stands, as {"x","y"} in screen pixels; null when none shows.
EMSCRIPTEN_KEEPALIVE const char* beatroad_button(const char* target) {
    static std::string text;
    const engine::Button* button = engine::ButtonLocator::Find(target);
    const std::optional<engine::Vector2> centre = button ? engine::ButtonLocator::ScreenCenter(*button) : std::nullopt;
    text = centre ? fmt::format(R"({{"x":{},"y":{}}})", centre->x, centre->y) : "null";
    return text.c_str();
}

// For window.beatroad.frames(): the last frames' timings (WebHost::FrameTimings).
EMSCRIPTEN_KEEPALIVE const char* beatroad_frames() {
    static std::string text;
    text = engine::current ? engine::current->FrameTimings() : "{}";
    return text.c_str();
}

} // extern "C"
