/*
 * Turns input events and frame timings into JSON lines that InputScript can parse. For replay to
 * match, RecordEvents must be called before the RecordFrame of the same frame, since the script
 * gives each input to the frame line that follows it. Both append to one stream and flush it
 * before returning.
 */
#include "engine/input/InputRecorder.h"

#include "engine/input/InputScript.h"

#include <nlohmann/json.hpp>

namespace engine {
namespace {

// Gives the script's key for a pointer event; RecordEvents handles the other kinds before it gets
// here.
const char* PointerName(InputEvent::Kind kind) {
    switch (kind) {
    case InputEvent::Kind::PointerDown: return "down";
    case InputEvent::Kind::PointerMove: return "move";
    case InputEvent::Kind::PointerUp: return "up";
    case InputEvent::Kind::KeyDown:
    case InputEvent::Kind::Wheel:
    case InputEvent::Kind::PadDown:
    case InputEvent::Kind::Stick: break;
    }
    return "";
}

} // namespace

// Binary mode keeps line ends as a single '\n' on every platform.
InputRecorder::InputRecorder(const std::filesystem::path& file) : out_(file, std::ios::binary | std::ios::trunc) {}

void InputRecorder::RecordEvents(const std::vector<InputEvent>& events, double atSeconds, Vector2 screenSize) {
    for (const InputEvent& event : events) {
        nlohmann::json line = {{"at", atSeconds}};
        if (event.kind == InputEvent::Kind::KeyDown) {
            line["key"] = KeyName(event.key);
        } else if (event.kind == InputEvent::Kind::Wheel) {
            line["wheel"] = {event.position.x, event.position.y};
        } else if (event.kind == InputEvent::Kind::PadDown) {
            line["pad"] = PadButtonName(event.button);
        } else if (event.kind == InputEvent::Kind::Stick) {
            line["stick"] = {event.position.x, event.position.y};
        } else {
            // Only pointer positions are pixels and need converting: on a 540 × 960 screen, (270,
            // 700) is written as (540, 1400).
            const Vector2 point = InputScript::ToCanvasUnits(event.position, screenSize);
            line[PointerName(event.kind)] = {point.x, point.y};
        }
        out_ << line.dump() << '\n';
    }
    out_.flush();
}

void InputRecorder::RecordFrame(int64_t frame, double atSeconds, double dtSeconds, double musicSeconds) {
    const nlohmann::json line = {{"at", atSeconds}, {"frame", frame}, {"dt", dtSeconds}, {"music", musicSeconds}};
    out_ << line.dump() << '\n';
    out_.flush();
}

} // namespace engine
