#pragma once
// Feeds an InputScript into the engine's input in place of a player, frame by frame, for the
// desktop game (`beatroad --script`) and headless runs (`beatroad-tool simulate --script`).
// The host calls it between frames, before the frame it feeds runs. A tap step presses the
// centre of its button, found on the UI as it is then (ButtonLocator), and releases it before
// the next frame; a tap whose button is not on screen fails the run with "no button "Resume"
// on screen at 12.5 s", or is skipped when optional. Pointer points are turned from
// reference canvas units into the screen's pixels. Main thread only.

#include "engine/input/Input.h"
#include "engine/input/InputScript.h"

#include <cstddef>
#include <optional>
#include <string>

namespace engine {

class ScriptPlayer {
public:
    explicit ScriptPlayer(InputScript script) : script_(std::move(script)) {}

    // Queues every input step due by `nowSeconds`, the real time of the frame about to run;
    // frame steps are passed over (the host keeps its own pace). False on a fault (Error()).
    bool Feed(Input& input, double nowSeconds);
    // For recordings replayed frame by frame: queues the input steps that stand before the
    // next frame step and returns that frame; nullopt when no frame is left, on a fault, and
    // for scripts that are no recording (they take nothing from here).
    std::optional<ScriptStep> NextFrame(Input& input);

    bool Finished() const { return next_ >= script_.Steps().size() && !releasePending_; }
    const std::string& Error() const { return error_; }
    const InputScript& Script() const { return script_; }

private:
    bool Apply(const ScriptStep& step, Input& input);
    void ReleaseTap(Input& input);

    InputScript script_;
    size_t next_ = 0;
    bool releasePending_ = false;
    Vector2 releaseAt_;
    std::string error_;
};

} // namespace engine
