#pragma once
// A script of input for a whole run, read from a file: the steps `beatroad --script` and
// `beatroad-tool simulate --script` feed into the game instead of a player, and what
// `beatroad --record` writes (InputRecorder). One JSON object per step, as JSON lines (blank
// lines skipped) or as one JSON array:
//   {"at": 12.5, "tap": "Resume"}             the topmost active button labelled "Resume"
//   {"at": 3, "tap": "#Pause", "optional": true}  a button by its object's name; skipped
//                                             when not on screen instead of failing the run
//   {"at": 4, "key": "space"}                 a key press (KeyName)
//   {"at": 5, "down": [540, 1400]}            the pointer; also "move" and "up"
//   {"at": 6, "wheel": [0, -1]}               the mouse wheel, in notches (Input::WheelDelta)
//   {"at": 7, "pad": "a"}                     a gamepad button press (PadButtonName)
//   {"at": 8, "stick": [-1, 0]}               the left stick moved there (-1..1, y downwards)
//   {"at": 5.01, "frame": 301, "dt": 0.0167, "music": 2.31}  a recorded frame
// `at` is seconds since the start of the run on the run's real-time clock (simulated in a
// headless run). Points are in units of the 1080 × 1920 reference canvas, x to the right and
// y downwards from the top left corner (on a 1080 × 1920 screen, its pixels).
//
// A script with frame steps is a recording: its frames are replayed one by one with their
// time steps and music times, and each input step goes into the frame after it in the file.
// Without frame steps, the steps are ordered by `at` and each goes into the first frame that
// runs at or after it. Main thread only.

#include "engine/core/Vector2.h"
#include "engine/input/Input.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct ScriptStep {
    enum class Kind { Tap, Key, Down, Move, Up, Wheel, Pad, Stick, Frame };
    Kind kind = Kind::Tap;
    double at = 0;                       // seconds since the start of the run
    std::string target;                  // Tap: a visible label, or "#" and an object's name
    bool optional = false;               // Tap: skipped when no such button is on screen
    Key key = Key::Count;                // Key
    PadButton button = PadButton::Count; // Pad
    Vector2 point;                       // Down, Move, Up: reference canvas units, y downwards; Wheel: notches;
                                         // Stick: -1..1
    double dt = 0;                       // Frame: its real-time step, seconds
    double music = 0;                    // Frame: the music time it read, seconds
    int line = 0;                        // 1-based line (JSON lines) or element (array) of the step
};

class InputScript {
public:
    static constexpr Vector2 kReferenceSize{1080, 1920}; // the UI canvas's reference size

    // nullopt on a fault, with `error` saying where and why ("script: line 3: ...").
    static std::optional<InputScript> Parse(std::string_view text, std::string& error);
    static std::optional<InputScript> Load(const std::filesystem::path& file, std::string& error);

    const std::vector<ScriptStep>& Steps() const { return steps_; }
    bool IsRecording() const { return recording_; }

    // Between screen pixels and reference canvas units on a screen of `screenSize` pixels
    // (the canvas scale: min(width / 1080, height / 1920) pixels per unit).
    static Vector2 ToScreen(Vector2 canvasUnits, Vector2 screenSize);
    static Vector2 ToCanvasUnits(Vector2 screenPixels, Vector2 screenSize);

private:
    std::vector<ScriptStep> steps_;
    bool recording_ = false;
};

} // namespace engine
