/*
 * Keeps pads_, the open controllers by SDL instance id, in step with plug events, and queues
 * button presses and left stick motion as input. Handle is the way in for events: it opens and
 * closes pads and looks up the pad whose stick moved. An added event carries a device index while
 * the later events carry an instance id, and Open makes the link between the two.
 */
#include "engine/platform/SdlGamepads.h"

#include "engine/core/Log.h"

#include <SDL.h>

#include <algorithm>
#include <optional>

namespace engine {
namespace {

SDL_GameController* AsController(void* p) { return static_cast<SDL_GameController*>(p); }

// Buttons without a case, such as the stick clicks, give nullopt, and Handle then swallows the
// press.
std::optional<PadButton> MapButton(Uint8 button) {
    switch (button) {
    case SDL_CONTROLLER_BUTTON_A: return PadButton::A;
    case SDL_CONTROLLER_BUTTON_B: return PadButton::B;
    case SDL_CONTROLLER_BUTTON_X: return PadButton::X;
    case SDL_CONTROLLER_BUTTON_Y: return PadButton::Y;
    case SDL_CONTROLLER_BUTTON_BACK: return PadButton::Back;
    case SDL_CONTROLLER_BUTTON_START: return PadButton::Start;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return PadButton::LeftShoulder;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return PadButton::RightShoulder;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return PadButton::Up;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return PadButton::Down;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return PadButton::Left;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return PadButton::Right;
    default: return std::nullopt;
    }
}

// An axis value of -32768..32767 as -1..1.
float AxisValue(Sint16 value) { return std::max(-1.0f, static_cast<float>(value) / 32767.0f); }

} // namespace

SdlGamepads::SdlGamepads() {
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        Log::Warning("platform: no gamepads ({})", SDL_GetError());
        return;
    }
    // Set only on success, so the destructor's SDL_QuitSubSystem pairs with an init that worked.
    started_ = true; // controllers already plugged in arrive as "added" events
}

SdlGamepads::~SdlGamepads() {
    // Controllers are closed while the subsystem is still running.
    for (const Pad& pad : pads_) SDL_GameControllerClose(AsController(pad.controller));
    if (started_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

// The pointer goes into pads_, so adding or erasing a pad invalidates it.
SdlGamepads::Pad* SdlGamepads::Find(int32_t instance) {
    for (Pad& pad : pads_)
        if (pad.instance == instance) return &pad;
    return nullptr;
}

void SdlGamepads::Open(int deviceIndex) {
    // An added event for a controller that is already open is ignored, which keeps one entry per
    // instance.
    if (Find(SDL_JoystickGetDeviceInstanceID(deviceIndex))) return;
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (!controller) {
        Log::Warning("platform: cannot open gamepad {}: {}", deviceIndex, SDL_GetError());
        return;
    }
    // The instance id is stored because device indexes shift as controllers come and go, while the
    // id stays the same as long as the pad is plugged in.
    const SDL_JoystickID instance = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
    pads_.push_back({controller, instance, {}});
    const char* name = SDL_GameControllerName(controller);
    Log::Info("platform: gamepad connected: {}", name ? name : "(no name)");
}

void SdlGamepads::Close(int32_t instance, Input& input) {
    Pad* pad = Find(instance);
    if (!pad) return;
    const char* name = SDL_GameControllerName(AsController(pad->controller));
    Log::Info("platform: gamepad disconnected: {}", name ? name : "(no name)");
    // Read before the erase below, after which `pad` no longer points to this entry.
    const bool pushed = pad->stick.x != 0 || pad->stick.y != 0;
    SDL_GameControllerClose(AsController(pad->controller));
    std::erase_if(pads_, [instance](const Pad& p) { return p.instance == instance; });
    if (pushed) input.QueueStick({}); // a stick pulled out with the pad steers no more
}

// True means that the event belongs to the gamepads, even when it queues nothing, as with an
// unmapped button or another axis.
bool SdlGamepads::Handle(const SDL_Event& event, Input& input) {
    switch (event.type) {
    case SDL_CONTROLLERDEVICEADDED: Open(event.cdevice.which); return true;
    case SDL_CONTROLLERDEVICEREMOVED: Close(event.cdevice.which, input); return true;
    case SDL_CONTROLLERBUTTONDOWN:
        if (std::optional<PadButton> button = MapButton(event.cbutton.button)) input.QueuePadDown(*button);
        return true;
    case SDL_CONTROLLERAXISMOTION: {
        Pad* pad = Find(event.caxis.which);
        if (!pad) return true;
        // An event carries one axis, so the pad keeps the other and both are queued together. X at
        // 16384 and then Y at -32768 queue about (0.5, 0) and then (0.5, -1), the latter clamped
        // from slightly below -1.
        if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX)
            pad->stick.x = AxisValue(event.caxis.value);
        else if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY)
            pad->stick.y = AxisValue(event.caxis.value);
        else
            return true;
        input.QueueStick(pad->stick);
        return true;
    }
    // Claimed without effect: only presses are passed on to the input.
    case SDL_CONTROLLERBUTTONUP:
    case SDL_CONTROLLERDEVICEREMAPPED: return true;
    default: return false;
    }
}

} // namespace engine
