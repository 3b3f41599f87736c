/*
 * Delayed calls funnel through Schedule, which finds or creates the one TimerComponent and queues
 * the action there; the public variants differ just in the clock, delay and flags they pass. The
 * component is cached in a static handle, and the scene is searched again when that handle no
 * longer resolves. OnLoad has to run once the engine exists, so that a quit stops new timers from
 * being created.
 */
#include "game/common/Timer.h"

#include "game/common/TimerComponent.h"

#include "engine/core/Scene.h"
#include "engine/platform/Engine.h"

namespace game {

void Timer::OnLoad() {
    // The static outlives a run: a flag left true by an earlier run in the same process would keep
    // timers from being created.
    isQuitting_ = false;
    engine::CurrentEngine().AddQuitListener([] { isQuitting_ = true; });
}

TimerComponent* Timer::FindOrCreateTimer() {
    if (TimerComponent* cached = timerComponent_.Get()) return cached;
    engine::Scene& scene = engine::ActiveScene();
    if (TimerComponent* found = scene.FindObjectOfType<TimerComponent>()) {
        timerComponent_ = found;
        return found;
    }
    // An existing timer is still returned during a quit; without one, null makes Schedule drop the
    // call.
    if (isQuitting_) return nullptr;
    engine::GameObject& object = scene.CreateObject("Timer");
    TimerComponent& created = object.AddComponent<TimerComponent>();
    scene.DontDestroyOnLoad(object);
    timerComponent_ = &created;
    return &created;
}

void Timer::Schedule(TimerClock clock, float delay, engine::Action action, bool forceEvenIfObjectIsInactive,
                     const engine::Object* owner) {
    if (!engine::Service<engine::Engine>::Has()) return;
    if (TimerComponent* timer = FindOrCreateTimer())
        timer->DelayedCall(clock, delay, std::move(action), forceEvenIfObjectIsInactive, owner);
}

void Timer::DelayedCall(float delay, engine::Action action, bool forceEvenIfObjectIsInactive,
                        const engine::Object* owner) {
    Schedule(TimerClock::App, delay, std::move(action), forceEvenIfObjectIsInactive, owner);
}

void Timer::DelayedCallBehindAds(float delay, engine::Action action, const engine::Object* owner) {
    Schedule(TimerClock::Real, delay, std::move(action), false, owner);
}

void Timer::AtEndOfFrame(engine::Action action, bool forceEvenIfObjectIsInactive, const engine::Object* owner) {
    DelayedCall(0, std::move(action), forceEvenIfObjectIsInactive, owner);
}

bool Timer::IsFirstFrame() { return engine::Time().FrameCount() < 2; }

} // namespace game
