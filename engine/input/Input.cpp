#include "engine/input/Input.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace engine {
namespace {

constexpr std::array<std::string_view, static_cast<size_t>(Key::Count)> kKeyNames = {
    "space", "c", "escape", "return", "left", "right", "up", "down", "a", "d"};

} // namespace

std::string_view KeyName(Key key) { return key == Key::Count ? "" : kKeyNames[static_cast<size_t>(key)]; }

std::optional<Key> KeyFromName(std::string_view name) {
    for (size_t i = 0; i < kKeyNames.size(); ++i)
        if (kKeyNames[i] == name) return static_cast<Key>(i);
    return std::nullopt;
}

using EventKind = InputEvent::Kind;

void Input::QueuePointerDown(Vector2 position) { queue_.push_back({EventKind::PointerDown, position, Key::Count}); }
void Input::QueuePointerMove(Vector2 position) { queue_.push_back({EventKind::PointerMove, position, Key::Count}); }
void Input::QueuePointerUp(Vector2 position) { queue_.push_back({EventKind::PointerUp, position, Key::Count}); }
void Input::QueueKeyDown(Key key) { queue_.push_back({EventKind::KeyDown, {}, key}); }
void Input::QueueWheel(Vector2 notches) { queue_.push_back({EventKind::Wheel, notches, Key::Count}); }

void Input::BeginFrame() {
    wentDown_ = false;
    released_ = false;
    wheel_ = {};
    for (bool& down : keysDown_) down = false;
    for (const InputEvent& e : queue_) {
        switch (e.kind) {
        case EventKind::PointerDown:
            wentDown_ = true;
            held_ = true;
            position_ = pressPosition_ = e.position;
            pressTravel_ = 0;
            break;
        case EventKind::PointerMove:
            MovePointer(e.position);
            break;
        case EventKind::PointerUp:
            released_ = true;
            MovePointer(e.position);
            held_ = false;
            break;
        case EventKind::KeyDown:
            keysDown_[static_cast<int>(e.key)] = true;
            break;
        case EventKind::Wheel:
            wheel_ = wheel_ + e.position;
            break;
        }
    }
    queue_.clear();
}

void Input::MovePointer(Vector2 position) {
    position_ = position;
    if (held_) pressTravel_ = std::max(pressTravel_, std::hypot(position.x - pressPosition_.x, position.y - pressPosition_.y));
}

void Input::Withhold() {
    wentDown_ = false;
    held_ = false;
    released_ = false;
    for (bool& down : keysDown_) down = false;
}

} // namespace engine
