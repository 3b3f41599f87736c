#pragma once
// Writes a run's input as a script that replays it (InputScript, JSON lines): every pointer
// event, key press, mouse wheel turn, gamepad button press and stick move with the real time of the frame it went into,
// then a line for that frame with its real-time step and the music time it read:
//   {"at":5.0,"down":[540.0,1400.0]}
//   {"at":5.0,"dt":0.016667,"frame":300,"music":2.31}
// Pointer positions are written in reference canvas units (InputScript::ToCanvasUnits), so a
// play recorded in a window of any size replays on the 1080 × 1920 headless screen. Lines
// are flushed as they are written, so a run that is killed keeps what it played. Main
// thread only.

#include "engine/input/Input.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <vector>

namespace engine {

class InputRecorder {
public:
    // Creates or empties the file; IsOpen() is false when it cannot be written.
    explicit InputRecorder(const std::filesystem::path& file);

    bool IsOpen() const { return out_.good(); }

    // The events about to go into the frame that runs at `atSeconds`, on a screen of
    // `screenSize` pixels.
    void RecordEvents(const std::vector<InputEvent>& events, double atSeconds, Vector2 screenSize);
    // The frame just run: its number from 0, its real time, real-time step and music time.
    void RecordFrame(int64_t frame, double atSeconds, double dtSeconds, double musicSeconds);

private:
    std::ofstream out_;
};

} // namespace engine
