#pragma once
// What an Animator plays: a state machine (AnimatorController) and the clip each of its states
// plays. A controller plays its own clips; an override set (AnimatorOverrideController) plays
// the same state machine with some clips replaced by a song's own. Immutable once loaded and
// shared between animators. Main thread only.

#include <memory>
#include <string>

namespace engine {

class AnimationClip;
class AnimatorController;

class RuntimeAnimatorController {
public:
    virtual ~RuntimeAnimatorController() = default;

    virtual const std::string& Name() const = 0;
    virtual const AnimatorController& StateMachine() const = 0;
    // The clip the state at this index plays, or null for an empty state.
    virtual const AnimationClip* StateClip(int state) const = 0;
};

using RuntimeAnimatorControllerRef = std::shared_ptr<const RuntimeAnimatorController>;

} // namespace engine
