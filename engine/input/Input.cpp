/*
 * Turns the events queued between frames into one steady snapshot per frame. The Queue functions
 * only append; BeginFrame clears the one-frame flags, applies the queue in order through
 * MovePointer and MoveStick, and empties it. Held state (the pointer being down, its position,
 * where the stick was put) carries over to later frames. Withhold blanks the snapshot, so it has
 * to come after BeginFrame to have an effect on that frame.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace engine {
namespace {

// Indexed by the enum's value, so the order must match Key exactly; the same strings serve both
// directions of the lookup.
constexpr std::array<std::string_view, static_cast<size_t>(Key::Count)> kKeyNames = {
    "space", "c", "escape", "return", "left", "right", "up", "down", "a", "d", "tab", "shift+tab"};

constexpr std::array<std::string_view, static_cast<size_t>(PadButton::Count)> kPadButtonNames = {
    "a", "b", "x", "y", "back", "start", "lb", "rb", "up", "down", "left", "right"};

template <typename Enum, size_t N>
std::optional<Enum> FromName(const std::array<std::string_view, N>& names, std::string_view name) {
    // A linear search that compares exactly, case included; an unknown name gives nullopt.
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == name) return static_cast<Enum>(i);
    return std::nullopt;
}

// The side the stick points to most.
StickPush SideOf(Vector2 stick) {
    // A tie goes to the horizontal side: (0.7, -0.7) is Right, not Up.
    if (std::abs(stick.x) >= std::abs(stick.y)) return stick.x < 0 ? StickPush::Left : StickPush::Right;
    return stick.y < 0 ? StickPush::Up : StickPush::Down;
}

} // namespace

std::string_view KeyName(Key key) { return key == Key::Count ? "" : kKeyNames[static_cast<size_t>(key)]; }
std::optional<Key> KeyFromName(std::string_view name) { return FromName<Key>(kKeyNames, name); }

std::string_view PadButtonName(PadButton button) {
    return button == PadButton::Count ? "" : kPadButtonNames[static_cast<size_t>(button)];
}
std::optional<PadButton> PadButtonFromName(std::string_view name) { return FromName<PadButton>(kPadButtonNames, name); }

using EventKind = InputEvent::Kind;

void Input::QueuePointerDown(Vector2 position) { queue_.push_back({EventKind::PointerDown, position}); }
void Input::QueuePointerMove(Vector2 position) { queue_.push_back({EventKind::PointerMove, position}); }
void Input::QueuePointerUp(Vector2 position) { queue_.push_back({EventKind::PointerUp, position}); }
void Input::QueueKeyDown(Key key) { queue_.push_back({EventKind::KeyDown, {}, key}); }
void Input::QueueWheel(Vector2 notches) { queue_.push_back({EventKind::Wheel, notches}); }
void Input::QueuePadDown(PadButton button) { queue_.push_back({EventKind::PadDown, {}, Key::Count, button}); }
void Input::QueueStick(Vector2 position) { queue_.push_back({EventKind::Stick, position}); }

// Compares squares to spare a square root. It reads stick_, so a withheld stick counts as resting.
bool Input::StickAtRest() const { return stick_.x * stick_.x + stick_.y * stick_.y < kStickDeadZone * kStickDeadZone; }

void Input::BeginFrame() {
    wentDown_ = false;
    released_ = false;
    wheel_ = {};
    stickPushed_ = StickPush::None;
    for (bool& down : keysDown_) down = false;
    for (bool& down : padDown_) down = false;
    for (const InputEvent& e : queue_) {
        switch (e.kind) {
        case EventKind::PointerDown:
            // A press and lift in one queue leave both wentDown_ and released_ set with held_
            // false, so a quick tap is not lost.
            wentDown_ = true;
            held_ = true;
            position_ = pressPosition_ = e.position;
            pressTravel_ = 0;
            break;
        case EventKind::PointerMove: MovePointer(e.position); break;
        case EventKind::PointerUp:
            released_ = true;
            // Moves before held_ is cleared, because MovePointer adds to the press travel only
            // while the pointer is held.
            MovePointer(e.position);
            held_ = false;
            break;
        case EventKind::KeyDown: keysDown_[static_cast<int>(e.key)] = true; break;
        case EventKind::Wheel: wheel_ = wheel_ + e.position; break;
        case EventKind::PadDown: padDown_[static_cast<int>(e.button)] = true; break;
        case EventKind::Stick: MoveStick(e.position); break;
        }
    }
    // Taken from stickHeld_ every frame, so a stick kept still goes on reading its position and
    // returns by itself after a withheld frame.
    stick_ = stickHeld_;
    queue_.clear();
}

void Input::MoveStick(Vector2 position) {
    // Each axis is clamped on its own, so a corner can reach about 1.41.
    stickHeld_ = {std::clamp(position.x, -1.0f, 1.0f), std::clamp(position.y, -1.0f, 1.0f)};
    const float reach = std::hypot(stickHeld_.x, stickHeld_.y);
    // Two thresholds keep a trembling stick from repeating: reaches of 0.7, 0.5, 0.7 make one
    // push, and a new one needs a dip below 0.35 first.
    if (!stickOut_ && reach > kStickPushOut) {
        stickOut_ = true;
        // The first push of a frame wins; a later one in the same queue still updates stickOut_.
        if (stickPushed_ == StickPush::None) stickPushed_ = SideOf(stickHeld_);
    } else if (stickOut_ && reach < kStickPushBack) {
        stickOut_ = false;
    }
}

void Input::MovePointer(Vector2 position) {
    position_ = position;
    if (held_)
        pressTravel_ = std::max(pressTravel_, std::hypot(position.x - pressPosition_.x, position.y - pressPosition_.y));
}

// stickHeld_ and stickOut_ stay as they are, so a stick held out throughout makes no new push
// afterwards. held_ is not restored: the pointer reads as up until its next down event.
void Input::Withhold() {
    wentDown_ = false;
    held_ = false;
    released_ = false;
    for (bool& down : keysDown_) down = false;
    for (bool& down : padDown_) down = false;
    stick_ = {};
    stickPushed_ = StickPush::None;
}

} // namespace engine
