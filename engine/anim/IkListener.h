#pragma once
// A component that sets its Animator's hand goals (the hero's model holding its weapon).
// Called on the main thread once per animator step, after the clips' pose was applied: set
// the goals with Animator::SetIKRotation and SetIKRotationWeight; goals not set in this call
// have weight 0, so the animated pose stands. Only enabled components on the animator's own
// object are asked.

namespace engine {

class Animator;

class IkListener {
public:
    virtual ~IkListener() = default;
    virtual void OnAnimatorIK(Animator& animator) = 0;
};

} // namespace engine
