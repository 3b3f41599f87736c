#pragma once
// Gamepads through SDL's GameController layer, for the hosts on SDL: every controller SDL
// knows a mapping for is opened when it is plugged in (or is there at start) and closed when
// it is pulled out; its buttons and its left stick go into the engine's input (Input.h).
// The stick of the controller moved last is the stick; pulling a controller out lets the
// stick rest. Main thread only; events come through SdlEventPump.

#include "engine/input/Input.h"

#include <cstdint>
#include <vector>

union SDL_Event;

namespace engine {

class SdlGamepads {
public:
    // Starts SDL's game controller subsystem (logged when it cannot: the game plays without).
    SdlGamepads();
    ~SdlGamepads();
    SdlGamepads(const SdlGamepads&) = delete;
    SdlGamepads& operator=(const SdlGamepads&) = delete;

    // Takes a controller event into the input; false for other events.
    bool Handle(const SDL_Event& event, Input& input);
    int Connected() const { return static_cast<int>(pads_.size()); }

private:
    struct Pad {
        void* controller; // SDL_GameController*
        int32_t instance; // SDL_JoystickID
        Vector2 stick;    // -1..1, y down
    };

    void Open(int deviceIndex);
    void Close(int32_t instance, Input& input);
    Pad* Find(int32_t instance);

    bool started_ = false;
    std::vector<Pad> pads_;
};

} // namespace engine
