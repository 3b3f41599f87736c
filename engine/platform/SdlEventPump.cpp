/*
 * Drains SDL's event queue on each Pump and turns the events into queued input or a pause change
 * on the engine. An event is offered to the host's handler, then to the gamepads, then to the
 * switch, and the first taker ends its way. Mouse and finger positions both end up as pixels
 * relative to area_, which UpdateScreenSize computes together with the mouse scale, so it has to
 * run after a change of window size or widest aspect before more pointers are converted.
 */
#include "engine/platform/SdlEventPump.h"

#include "engine/platform/Engine.h"

#include <SDL.h>

namespace engine {
namespace {

// Writes `key` only when it returns true, so the caller must check the result before reading it.
// Shift turns Tab into BackTab; the other keys ignore modifiers.
bool MapKey(const SDL_Keysym& keysym, Key& key) {
    switch (keysym.sym) {
    case SDLK_TAB: key = (keysym.mod & KMOD_SHIFT) != 0 ? Key::BackTab : Key::Tab; return true;
    case SDLK_SPACE: key = Key::Space; return true;
    case SDLK_c: key = Key::C; return true;
    case SDLK_ESCAPE: key = Key::Escape; return true;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: key = Key::Return; return true;
    case SDLK_LEFT: key = Key::Left; return true;
    case SDLK_RIGHT: key = Key::Right; return true;
    case SDLK_UP: key = Key::Up; return true;
    case SDLK_DOWN: key = Key::Down; return true;
    case SDLK_a: key = Key::A; return true;
    case SDLK_d: key = Key::D; return true;
    default: return false;
    }
}

std::optional<PrimaryTouch::Phase> FingerPhase(Uint32 type) {
    switch (type) {
    case SDL_FINGERDOWN: return PrimaryTouch::Phase::Down;
    case SDL_FINGERMOTION: return PrimaryTouch::Phase::Move;
    case SDL_FINGERUP: return PrimaryTouch::Phase::Up;
    default: return std::nullopt;
    }
}

} // namespace

// Measures at once, so the input has a screen size before the first Pump.
SdlEventPump::SdlEventPump(Engine& engine, void* window, void* renderer)
    : engine_(engine), window_(window), renderer_(renderer) {
    UpdateScreenSize();
}

void SdlEventPump::UpdateScreenSize() {
    int w = 0, h = 0, windowW = 0, windowH = 0;
    SDL_GetRendererOutputSize(static_cast<SDL_Renderer*>(renderer_), &w, &h);
    SDL_GetWindowSize(static_cast<SDL_Window*>(window_), &windowW, &windowH);
    // A window 400 units wide with an output of 1200 pixels gives 3, so a mouse x of 100 becomes
    // pixel 300. A window size of 0 gives 1 instead of a division by zero.
    pixelsPerUnitX_ = windowW > 0 ? static_cast<float>(w) / static_cast<float>(windowW) : 1.0f;
    pixelsPerUnitY_ = windowH > 0 ? static_cast<float>(h) / static_cast<float>(windowH) : 1.0f;
    area_ = GameArea::Within(w, h, widestAspect_);
    // The input gets the area's size, not the output's, to match pointer positions that have the
    // area's origin taken off.
    engine_.GetInput().SetScreenSize({static_cast<float>(area_.width), static_cast<float>(area_.height)});
}

void SdlEventPump::SetWidestAspect(float widestAspect) {
    widestAspect_ = widestAspect;
    UpdateScreenSize();
}

bool SdlEventPump::Pump() {
    Input& input = engine_.GetInput();
    // Nothing is clamped: with area_.x at 100, a click at output pixel 40 becomes -60, which is
    // how a position on the left bar shows.
    auto pixels = [this](int x, int y) {
        return Vector2{static_cast<float>(x) * pixelsPerUnitX_ - static_cast<float>(area_.x),
                       static_cast<float>(y) * pixelsPerUnitY_ - static_cast<float>(area_.y)};
    };
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (hostEvents_ && hostEvents_(e)) continue;
        if (gamepads_.Handle(e, input)) continue;
        switch (e.type) {
        // Returns at once and leaves later events in SDL's queue.
        case SDL_QUIT: return false;
        case SDL_MOUSEBUTTONDOWN:
            // SDL also makes mouse events out of touches and marks them SDL_TOUCH_MOUSEID. They
            // are dropped in all three mouse cases, since the finger events already bring the
            // touch and it would otherwise count twice.
            if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID)
                input.QueuePointerDown(pixels(e.button.x, e.button.y));
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID)
                input.QueuePointerUp(pixels(e.button.x, e.button.y));
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which != SDL_TOUCH_MOUSEID) input.QueuePointerMove(pixels(e.motion.x, e.motion.y));
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // The case labels are the same three types FingerPhase maps, so the dereference has a
            // value; a label added here needs a case there too. An empty result from the filter
            // drops the event.
            std::optional<PrimaryTouch::Phase> phase = touch_.Filter(*FingerPhase(e.type), e.tfinger.fingerId);
            if (!phase) break;
            // Touch coordinates are 0..1 of the window, bars included.
            int w = 0, h = 0;
            SDL_GetRendererOutputSize(static_cast<SDL_Renderer*>(renderer_), &w, &h);
            // Scales by the output size, not by pixelsPerUnit, because the input is a fraction: x
            // 0.5 of 1200 pixels with area_.x at 100 gives 500.
            Vector2 p{e.tfinger.x * static_cast<float>(w) - static_cast<float>(area_.x),
                      e.tfinger.y * static_cast<float>(h) - static_cast<float>(area_.y)};
            if (*phase == PrimaryTouch::Phase::Down)
                input.QueuePointerDown(p);
            else if (*phase == PrimaryTouch::Phase::Move)
                input.QueuePointerMove(p);
            else
                input.QueuePointerUp(p);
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
            // Key repeats are dropped, so a held key queues one press.
            if (!e.key.repeat && MapKey(e.key.keysym, key)) input.QueueKeyDown(key);
            break;
        }
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
            case SDL_WINDOWEVENT_FOCUS_LOST:
            case SDL_WINDOWEVENT_HIDDEN:
            // One minimise can bring several of these events, so the engine may be told the same
            // state more than once.
            case SDL_WINDOWEVENT_MINIMIZED: engine_.SetApplicationPaused(true); break;
            case SDL_WINDOWEVENT_FOCUS_GAINED:
            case SDL_WINDOWEVENT_SHOWN:
            case SDL_WINDOWEVENT_RESTORED: engine_.SetApplicationPaused(false); break;
            case SDL_WINDOWEVENT_SIZE_CHANGED: UpdateScreenSize(); break;
            default: break;
            }
            break;
        default: break;
        }
    }
    return true;
}

} // namespace engine
