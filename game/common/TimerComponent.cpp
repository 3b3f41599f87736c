/*
 * Holds delayed calls in a list, each with an absolute due time on its own clock and a serial.
 * Update first collects the serials of the due calls, then takes each call out of the list before
 * running it, so an action may queue calls or cause removals while the loop goes on. DelayedCall
 * switches the component on, and Update switches it off after a step that leaves the list empty.
 */
#include "game/common/TimerComponent.h"

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/time/FrameTime.h"

#include <algorithm>
#include <exception>

namespace game {

namespace {

engine::Nanos NowOn(TimerClock clock) {
    const engine::FrameTime& time = engine::Time();
    return (clock == TimerClock::App ? time.AppClock() : time.RealClock()).Now();
}

} // namespace

void TimerComponent::DelayedCall(TimerClock clock, float delay, engine::Action action, bool forceEvenIfTargetIsInactive,
                                 const engine::Object* owner) {
    SetEnabled(true);
    DelayedAction call;
    call.clock = clock;
    // A negative delay counts as 0. With the chosen clock at 5 s and a delay of 3, the call is due
    // once that clock reads 8 s.
    call.timeToExecute = NowOn(clock) + engine::SecondsToNanos(std::max(delay, 0.0f));
    call.action = std::move(action);
    call.forceEvenIfTargetIsInactive = forceEvenIfTargetIsInactive;
    if (owner) {
        call.owner = owner->Id();
        call.hasOwner = true;
    }
    // A serial still names its entry after erasures have shifted the indices, which is why ready_
    // holds serials.
    call.serial = nextSerial_++;
    delayedActions_.push_back(std::move(call));
}

void TimerComponent::Start() {
    unloadListener_ = engine::Scenes().AddSceneUnloadedListener([this](const std::string&) { OnSceneUnloaded(); });
}

void TimerComponent::OnDestroy() {
    if (unloadListener_ && engine::Service<engine::SceneManager>::Has())
        engine::Scenes().RemoveSceneUnloadedListener(unloadListener_);
}

void TimerComponent::OnSceneUnloaded() {
    std::erase_if(delayedActions_, [](const DelayedAction& call) { return call.forceEvenIfTargetIsInactive; });
}

bool TimerComponent::TakeOut(uint64_t serial, DelayedAction& out) {
    auto it = std::find_if(delayedActions_.begin(), delayedActions_.end(),
                           [serial](const DelayedAction& call) { return call.serial == serial; });
    if (it == delayedActions_.end()) return false;
    out = std::move(*it);
    delayedActions_.erase(it);
    return true;
}

void TimerComponent::Update() {
    // Both clocks are read once, so all calls of this step are judged against the same instant.
    const engine::Nanos appNow = NowOn(TimerClock::App);
    const engine::Nanos realNow = NowOn(TimerClock::Real);
    ready_.clear();
    for (const DelayedAction& call : delayedActions_)
        if ((call.clock == TimerClock::App ? appNow : realNow) >= call.timeToExecute) ready_.push_back(call.serial);
    if (ready_.empty()) return;

    // Calls made by the actions below land in delayedActions_ and wait for the next step.
    for (uint64_t serial : ready_) {
        DelayedAction call;
        // An action run earlier in this loop may have led to the removal of this entry.
        if (!TakeOut(serial, call)) continue;
        if (call.hasOwner && engine::Object::Resolve(call.owner) == nullptr) continue; // its owner is gone
        if (!call.action) continue;
        try {
            call.action();
        } catch (const std::exception& e) {
            // The failed call is already removed; the ones after it run at the next step.
            engine::Log::Error("timer: a delayed call failed: {}", e.what());
            return;
        }
    }
    // Tested after the actions, since they may have queued new calls that need a next step.
    if (delayedActions_.empty()) SetEnabled(false);
}

} // namespace game
