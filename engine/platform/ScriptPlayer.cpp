/*
 * Walks the script with one cursor, next_, which Feed and NextFrame share and which only moves
 * forward, and queues each input step through Apply. A tap spans two calls: Apply queues the press
 * and keeps its point, and the next Feed or NextFrame queues the release before it looks at
 * further steps. When Apply fails, the cursor stays on the failing step and error_ holds the
 * reason.
 */
#include "engine/platform/ScriptPlayer.h"

#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/ButtonLocator.h"

#include <fmt/format.h>

namespace engine {
namespace {

// `at` values are written as decimal seconds; a frame's time computed from its steps may
// differ from the same moment written down by rounding only.
constexpr double kSameMomentSeconds = 1e-9;

} // namespace

bool ScriptPlayer::Feed(Input& input, double nowSeconds) {
    ReleaseTap(input);
    const auto& steps = script_.Steps();
    // Stops at the first step not yet due, so steps run in script order. Ten steps of 0.1 s add up
    // to 0.9999999999999999, and the tolerance still makes a step at 1.0 due then.
    for (; next_ < steps.size() && steps[next_].at <= nowSeconds + kSameMomentSeconds; ++next_)
        if (steps[next_].kind != ScriptStep::Kind::Frame && !Apply(steps[next_], input)) return false;
    return true;
}

std::optional<ScriptStep> ScriptPlayer::NextFrame(Input& input) {
    if (!script_.IsRecording()) return std::nullopt;
    ReleaseTap(input);
    const auto& steps = script_.Steps();
    for (; next_ < steps.size(); ++next_) {
        // Moves the cursor past the frame it returns, so the next call starts with the input that
        // follows that frame.
        if (steps[next_].kind == ScriptStep::Kind::Frame) return steps[next_++];
        if (!Apply(steps[next_], input)) return std::nullopt;
    }
    // The script's end and a fault both give nullopt; only a fault fills error_.
    return std::nullopt;
}

bool ScriptPlayer::Apply(const ScriptStep& step, Input& input) {
    const Vector2 screen = input.ScreenSize();
    switch (step.kind) {
    case ScriptStep::Kind::Tap: {
        Button* button = ButtonLocator::Find(step.target);
        std::optional<Vector2> center = button ? ButtonLocator::ScreenCenter(*button) : std::nullopt;
        // A button that is not found and one without a screen centre are treated alike.
        if (!center) {
            if (step.optional) {
                Log::Info("script: no button \"{}\" on screen at {} s; the optional tap is skipped", step.target,
                          step.at);
                return true;
            }
            error_ = fmt::format("no button \"{}\" on screen at {} s", step.target, step.at);
            return false;
        }
        input.QueuePointerDown(*center);
        releasePending_ = true;
        releaseAt_ = *center;
        return true;
    }
    case ScriptStep::Kind::Key: input.QueueKeyDown(step.key); return true;
    case ScriptStep::Kind::Down: input.QueuePointerDown(InputScript::ToScreen(step.point, screen)); return true;
    case ScriptStep::Kind::Move: input.QueuePointerMove(InputScript::ToScreen(step.point, screen)); return true;
    case ScriptStep::Kind::Up: input.QueuePointerUp(InputScript::ToScreen(step.point, screen)); return true;
    case ScriptStep::Kind::Wheel: input.QueueWheel(step.point); return true;
    case ScriptStep::Kind::Pad: input.QueuePadDown(step.button); return true;
    case ScriptStep::Kind::Stick: input.QueueStick(step.point); return true;
    case ScriptStep::Kind::Frame: return true;
    }
    return true;
}

void ScriptPlayer::ReleaseTap(Input& input) {
    if (!releasePending_) return;
    input.QueuePointerUp(releaseAt_);
    releasePending_ = false;
}

} // namespace engine
