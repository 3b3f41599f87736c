#include "game/common/HoldRepeat.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/time/FrameTime.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <cmath>

namespace game {
namespace {

constexpr float kFirstInterval = 0.12f; // seconds between the first repeats
constexpr float kQuickening = 0.9f;     // each interval is this share of the one before
constexpr float kShortestInterval = 1.0f / 30;
constexpr int kFineRepeats = 15;   // repeats of 1 step
constexpr int kMediumRepeats = 40; // then of 5 steps, until this many; then of 10

} // namespace

float HoldRepeat::IntervalAfter(int repeats) {
    if (repeats <= 0) return DelaySeconds;
    return std::max(kShortestInterval, kFirstInterval * std::pow(kQuickening, static_cast<float>(repeats - 1)));
}

int HoldRepeat::StepAfter(int repeats) { return repeats < kFineRepeats ? 1 : repeats < kMediumRepeats ? 5 : 10; }

bool HoldRepeat::TakeClick() {
    const bool act = !repeated_;
    repeated_ = false;
    return act;
}

bool HoldRepeat::HeldOnButton() const {
    engine::EventSystem* events = engine::EventSystem::Current();
    const auto* button = GetComponent<engine::Button>();
    if (!events || !button || events->Pressed() != button || !button->IsInteractable()) return false;
    if (engine::EventSystem::PressIsDrag()) return false;
    const engine::Input& input = engine::GetInput();
    return input.PointerHeld() && events->WidgetAt(input.PointerPosition()) == button;
}

void HoldRepeat::Update() {
    if (engine::GetInput().PointerWentDown()) repeated_ = false; // a new press: its click counts
    if (!HeldOnButton()) {
        // The click that ends a repeating press comes in the frame of the release, before or
        // after this: a press that ended otherwise (dragged off) swallows no later click.
        if (held_) clickGraceFrames_ = 2;
        if (clickGraceFrames_ > 0 && --clickGraceFrames_ == 0) repeated_ = false;
        held_ = false;
        return;
    }
    if (!held_) {
        held_ = true;
        repeats_ = 0;
        untilNext_ = IntervalAfter(0);
    }
    untilNext_ -= engine::Time().UnscaledDeltaTime();
    while (untilNext_ <= 0) {
        if (onRepeat) onRepeat(StepAfter(repeats_));
        repeated_ = true;
        ++repeats_;
        untilNext_ += IntervalAfter(repeats_);
    }
}

} // namespace game
