#pragma once
// The SDL events of a frame turned into the engine's input and app notifications, for the
// hosts on SDL (the desktop window and the browser page): mouse and keys as they come, the
// touch screen through PrimaryTouch (the first finger down steers), focus, minimise and
// hiding as app pause/resume, size changes to the input's screen size, gamepads through
// SdlGamepads. Pointer positions are the renderer's pixels: window coordinates scaled by the
// renderer's output size, so a high-density screen (devicePixelRatio 3) hits what is drawn
// there, and taken relative to the game area (GameArea.h; the whole output unless the host
// sets a widest aspect), whose size is the input's screen size. Main thread only.

#include "engine/input/PrimaryTouch.h"
#include "engine/platform/GameArea.h"
#include "engine/platform/SdlGamepads.h"

#include <functional>

union SDL_Event;

namespace engine {

class Engine;

class SdlEventPump {
public:
    // `renderer` is the window's SDL_Renderer; its output size is the screen size.
    SdlEventPump(Engine& engine, void* window, void* renderer);

    // Queues the events that came since the last call; false once the window was closed.
    bool Pump();
    // Reads the renderer's output size into the input (after the window changed size).
    void UpdateScreenSize();

    // The host sees every event first; returning true keeps it from the game (the desktop's
    // fullscreen keys).
    using HostEvents = std::function<bool(const SDL_Event& event)>;
    void SetHostEvents(HostEvents take) { hostEvents_ = std::move(take); }
    // The widest width / height the game is drawn at (0: the whole output, the default).
    void SetWidestAspect(float widestAspect);
    const GameArea& Area() const { return area_; }
    const SdlGamepads& Gamepads() const { return gamepads_; }

private:
    Engine& engine_;
    void* window_;                // SDL_Window*
    void* renderer_;              // SDL_Renderer*
    float pixelsPerUnitX_ = 1.0f; // renderer pixels per window coordinate
    float pixelsPerUnitY_ = 1.0f;
    float widestAspect_ = 0;
    GameArea area_;
    PrimaryTouch touch_;
    SdlGamepads gamepads_;
    HostEvents hostEvents_;
};

} // namespace engine
