#pragma once
// Pointer, keyboard and gamepad state of the current frame. The host feeds events between
// frames (SDL on the desktop, injected by tests in headless runs); BeginFrame applies them, so
// every reader in one frame sees the same state. Positions are screen pixels, origin at the
// top left, y downwards. The mouse is the primary pointer; the first finger of a touch screen
// drives it too.
//
// Gamepads: every connected controller feeds the one gamepad state (buttons by their place on
// the pad: A is the bottom face button, Cross on some pads; B the right one, Circle), and the
// left stick of the controller moved last is the stick. Keys and buttons are presses (no
// release events); the stick is a position, kept between frames until it moves again.

#include "engine/core/Service.h"
#include "engine/core/Vector2.h"

#include <optional>
#include <string_view>
#include <vector>

namespace engine {

// BackTab is Tab pressed with Shift.
enum class Key { Space, C, Escape, Return, Left, Right, Up, Down, A, D, Tab, BackTab, Count };

// The names of keys in scripts and recordings: "space", "c", "escape", "return", "left",
// "right", "up", "down", "a", "d", "tab", "shift+tab".
std::string_view KeyName(Key key);
std::optional<Key> KeyFromName(std::string_view name);

// Buttons of a gamepad by their place (SDL GameController layout).
enum class PadButton { A, B, X, Y, Back, Start, LeftShoulder, RightShoulder, Up, Down, Left, Right, Count };

// Their names in scripts and recordings: "a", "b", "x", "y", "back", "start", "lb", "rb",
// "up", "down", "left", "right" (the last four: the D-pad).
std::string_view PadButtonName(PadButton button);
std::optional<PadButton> PadButtonFromName(std::string_view name);

// A push of the left stick out of its rest towards one side.
enum class StickPush { None, Left, Right, Up, Down };

// One input event as the host hands it over between frames.
struct InputEvent {
    enum class Kind { PointerDown, PointerMove, PointerUp, KeyDown, Wheel, PadDown, Stick };
    Kind kind;
    Vector2 position;                    // screen pixels (pointer events); notches (Wheel); -1..1 (Stick)
    Key key = Key::Count;                // KeyDown only
    PadButton button = PadButton::Count; // PadDown only
};

class Input {
public:
    // Primary pointer.
    bool PointerWentDown() const { return wentDown_; } // went down this frame
    bool PointerHeld() const { return held_; }
    bool PointerReleased() const { return released_; } // went up this frame
    Vector2 PointerPosition() const { return position_; }
    // Where the primary pointer last went down (it may be up again by now).
    Vector2 PressPosition() const { return pressPosition_; }
    // The farthest the pointer has been from PressPosition since it went down, through this
    // frame's events (screen pixels): a press that went out and came back still shows how
    // far it went.
    float PressTravel() const { return pressTravel_; }
    // Mouse wheel turned this frame, in notches: y > 0 away from the user (scroll up),
    // x > 0 to the right. Zero on touch screens.
    Vector2 WheelDelta() const { return wheel_; }

    bool KeyWentDown(Key key) const { return keysDown_[static_cast<int>(key)]; }

    // Gamepad. The stick is -1..1 on each axis, x to the right, y downwards; inside
    // kStickDeadZone of its centre it reads as resting.
    static constexpr float kStickDeadZone = 0.25f;
    // How far the stick must go out to count as a push (StickPushed), and back in to rest.
    static constexpr float kStickPushOut = 0.6f;
    static constexpr float kStickPushBack = 0.35f;
    bool PadWentDown(PadButton button) const { return padDown_[static_cast<int>(button)]; }
    Vector2 Stick() const { return stick_; }
    bool StickAtRest() const;
    // The stick went out past kStickPushOut this frame (once per push, until it comes back
    // within kStickPushBack); menus move their focus with it as with the D-pad.
    StickPush StickPushed() const { return stickPushed_; }

    Vector2 ScreenSize() const { return screenSize_; }
    float ScreenWidth() const { return screenSize_.x; }
    float ScreenHeight() const { return screenSize_.y; }

    // Host side: events are queued and applied at the start of the next frame.
    void QueuePointerDown(Vector2 position);
    void QueuePointerMove(Vector2 position);
    void QueuePointerUp(Vector2 position);
    void QueueKeyDown(Key key);
    void QueueWheel(Vector2 notches);
    void QueuePadDown(PadButton button);
    void QueueStick(Vector2 position); // -1..1 on each axis, y downwards
    void SetScreenSize(Vector2 pixels) { screenSize_ = pixels; }
    void BeginFrame();
    // The events queued for the next frame, in order (a recording of the run writes them).
    const std::vector<InputEvent>& QueuedEvents() const { return queue_; }
    // This frame's pointer, keys and gamepad are hidden from every reader (a full-screen ad
    // covers the game): nothing went down, is held or was released, the stick rests. The
    // pointer's position is kept.
    void Withhold();

private:
    void MovePointer(Vector2 position);
    void MoveStick(Vector2 position);

    std::vector<InputEvent> queue_;
    bool wentDown_ = false;
    bool held_ = false;
    bool released_ = false;
    Vector2 position_;
    Vector2 pressPosition_;
    float pressTravel_ = 0;
    Vector2 wheel_;
    bool keysDown_[static_cast<int>(Key::Count)] = {};
    bool padDown_[static_cast<int>(PadButton::Count)] = {};
    Vector2 stick_;         // as read this frame (resting while withheld)
    Vector2 stickHeld_;     // where the controller last put it
    bool stickOut_ = false; // pushed past kStickPushOut and not yet back within kStickPushBack
    StickPush stickPushed_ = StickPush::None;
    Vector2 screenSize_{1080, 1920};
};

inline Input& GetInput() { return Service<Input>::Get(); }

} // namespace engine
