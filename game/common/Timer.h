#pragma once
// Delayed calls on real seconds, without a routine of one's own: the lose popup 3 s after a
// death, the win popup 1 s after the song, the return to the menu after a paid reward. They
// count app time (engine::FrameTime::AppClock): behind a full-screen ad they wait and go on
// with the time they had left when it closes, so no popup opens under an ad. Only the ad
// flow's own calls (DelayedCallBehindAds) run on the device's real time meanwhile.
// Calls are held by the persistent "Timer" object (TimerComponent), created on first use.
//
// A call runs even if the object that made it was left behind by a scene load; give it an
// `owner` (the component or object whose life it belongs to) so that it is dropped when the
// owner is gone, and capture Handles, not raw pointers. Main thread only.

#include "game/common/DelayedAction.h"

#include "engine/core/Object.h"
#include "engine/core/SmallFunction.h"
#include "engine/routine/Routine.h"

namespace game {

class TimerComponent;

class Timer {
public:
    // Runs `action` once, `delay` real seconds from now (0 or less: at the timer's next step).
    // Dropped when no engine runs, or while the app is quitting.
    static void DelayedCall(float delay, engine::Action action, bool forceEvenIfObjectIsInactive = false,
                            const engine::Object* owner = nullptr);
    // DelayedCall on the device's real time: it also runs while a full-screen ad covers the
    // game. For the ad flow only (reloading an ad that failed to load while another shows).
    static void DelayedCallBehindAds(float delay, engine::Action action, const engine::Object* owner = nullptr);
    // DelayedCall with a delay of 0: later in this frame if the timer's step has not run yet,
    // else in the next frame.
    static void AtEndOfFrame(engine::Action action, bool forceEvenIfObjectIsInactive = false,
                             const engine::Object* owner = nullptr);

    // True in frames 0 and 1.
    static bool IsFirstFrame();

    static engine::WaitForSecondsRealtime GetWaitForSecondsRealtimeInstruction(float seconds) {
        return engine::WaitForSecondsRealtime(seconds);
    }
    static engine::WaitForSeconds GetWaitForSecondsInstruction(float seconds) {
        return engine::WaitForSeconds(seconds);
    }

    // Once per run of the app, after the engine exists: follows the app's quit notification.
    static void OnLoad();

private:
    static TimerComponent* FindOrCreateTimer();
    static void Schedule(TimerClock clock, float delay, engine::Action action, bool forceEvenIfObjectIsInactive,
                         const engine::Object* owner);

    static inline engine::Handle<TimerComponent> timerComponent_;
    static inline bool isQuitting_ = false;
};

} // namespace game
