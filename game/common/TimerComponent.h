#pragma once
// Host of the timer's delayed calls, on the persistent object "Timer". Its per-frame step
// runs the calls that are due, each on its own clock (app time, or the device's real time for
// the ad flow; the time scale slows neither), in the order they were made, and switches
// itself off when none is left. See Timer.

#include "game/common/DelayedAction.h"

#include "engine/core/Component.h"

#include <vector>

namespace game {

class TimerComponent : public engine::Component {
public:
    void DelayedCall(TimerClock clock, float delay, engine::Action action, bool forceEvenIfTargetIsInactive,
                     const engine::Object* owner = nullptr);

    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void OnSceneUnloaded();
    bool TakeOut(uint64_t serial, DelayedAction& out);

    std::vector<DelayedAction> delayedActions_;
    std::vector<uint64_t> ready_; // serials; reused, so steady frames allocate nothing
    uint64_t nextSerial_ = 1;
    int unloadListener_ = 0;
};

} // namespace game
