#pragma once
// One pending delayed call of the timer.

#include "engine/core/Object.h"
#include "engine/core/SmallFunction.h"
#include "engine/time/Clock.h"

#include <cstdint>

namespace game {

// Which clock a delayed call counts: app time (stands still behind a full-screen ad) or the
// device's real time (the ad flow's own calls).
enum class TimerClock { App, Real };

struct DelayedAction {
    TimerClock clock = TimerClock::App;
    engine::Nanos timeToExecute = 0; // due time on `clock` (since the app started)
    engine::Action action;
    bool forceEvenIfTargetIsInactive = false; // removed at the next scene unload
    // When set, the call belongs to this object: if the object was destroyed by the time the
    // call is due (a level scene that was left), the call is dropped instead of run.
    engine::ObjectId owner;
    bool hasOwner = false;
    uint64_t serial = 0; // identifies the call while the list changes under it
};

} // namespace game
