#pragma once
// Pointer and keyboard state of the current frame. The host feeds events between frames
// (SDL on the desktop, injected by tests in headless runs); BeginFrame applies them, so every
// reader in one frame sees the same state. Positions are screen pixels, origin at the top
// left, y downwards. The mouse is the primary pointer; the first finger of a touch screen
// drives it too.

#include "engine/core/Service.h"
#include "engine/core/Vector2.h"

#include <optional>
#include <string_view>
#include <vector>

namespace engine {

enum class Key { Space, C, Escape, Return, Left, Right, Up, Down, A, D, Count };

// The names of keys in scripts and recordings: "space", "c", "escape", "return", "left",
// "right", "up", "down", "a", "d".
std::string_view KeyName(Key key);
std::optional<Key> KeyFromName(std::string_view name);

// One input event as the host hands it over between frames.
struct InputEvent {
    enum class Kind { PointerDown, PointerMove, PointerUp, KeyDown, Wheel };
    Kind kind;
    Vector2 position;  // screen pixels (pointer events); notches (Wheel)
    Key key;           // KeyDown only
};

class Input {
public:
    // Primary pointer.
    bool PointerWentDown() const { return wentDown_; }  // went down this frame
    bool PointerHeld() const { return held_; }
    bool PointerReleased() const { return released_; }  // went up this frame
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

    Vector2 ScreenSize() const { return screenSize_; }
    float ScreenWidth() const { return screenSize_.x; }
    float ScreenHeight() const { return screenSize_.y; }

    // Host side: events are queued and applied at the start of the next frame.
    void QueuePointerDown(Vector2 position);
    void QueuePointerMove(Vector2 position);
    void QueuePointerUp(Vector2 position);
    void QueueKeyDown(Key key);
    void QueueWheel(Vector2 notches);
    void SetScreenSize(Vector2 pixels) { screenSize_ = pixels; }
    void BeginFrame();
    // The events queued for the next frame, in order (a recording of the run writes them).
    const std::vector<InputEvent>& QueuedEvents() const { return queue_; }
    // This frame's pointer and keys are hidden from every reader (a full-screen ad covers the
    // game): nothing went down, is held or was released. The position is kept.
    void Withhold();

private:
    void MovePointer(Vector2 position);

    std::vector<InputEvent> queue_;
    bool wentDown_ = false;
    bool held_ = false;
    bool released_ = false;
    Vector2 position_;
    Vector2 pressPosition_;
    float pressTravel_ = 0;
    Vector2 wheel_;
    bool keysDown_[static_cast<int>(Key::Count)] = {};
    Vector2 screenSize_{1080, 1920};
};

inline Input& GetInput() { return Service<Input>::Get(); }

} // namespace engine
