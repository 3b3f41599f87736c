#pragma once
// The SDL events of a frame turned into the engine's input and app notifications, for the
// hosts on SDL (the desktop window and the browser page): mouse and keys as they come, the
// touch screen through PrimaryTouch (the first finger down steers), focus, minimise and
// hiding as app pause/resume, size changes to the input's screen size. Pointer positions
// are the renderer's pixels: window coordinates scaled by the renderer's output size, so
// a high-density screen (devicePixelRatio 3) hits what is drawn there. Main thread only.

#include "engine/input/PrimaryTouch.h"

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

private:
    Engine& engine_;
    void* window_;    // SDL_Window*
    void* renderer_;  // SDL_Renderer*
    float pixelsPerUnitX_ = 1.0f;  // renderer pixels per window coordinate
    float pixelsPerUnitY_ = 1.0f;
    PrimaryTouch touch_;
};

} // namespace engine
