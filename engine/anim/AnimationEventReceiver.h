#pragma once
// A component that reacts to the events of the clips its object's Animator plays (the hero's
// model ends a swing with "SplashDone" and "SetAttack"). Called on the main thread during the
// animation phase of the frame, once each time the clip's time passes the event's time, after
// the state's time moved and before the pose is applied. Only enabled components on the
// animator's own object receive events.

#include <string>

namespace engine {

class AnimationEventReceiver {
public:
    virtual ~AnimationEventReceiver() = default;
    virtual void OnAnimationEvent(const std::string& name) = 0;
};

} // namespace engine
