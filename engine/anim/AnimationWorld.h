#pragma once
// The frame loop's animation phase: steps every Animator and SkeletalPlayer enabled on an
// active object by the frame's game delta (engine::Time().DeltaTime(), so a time scale of 0
// freezes every pose), once per frame after the Update phase. Animators go first, in the order
// they were enabled, then the skeletal players. One enabled during the phase waits for the
// next frame; one disabled by an event handler is skipped. Reached through
// engine::Animations(); the host installs it. A component enabled while no world is installed
// is not stepped. Main thread only.

#include "engine/core/ComponentList.h"
#include "engine/core/Service.h"

#include <span>

namespace engine {

class Animator;
class SkeletalPlayer;

class AnimationWorld {
public:
    AnimationWorld() = default;
    ~AnimationWorld();
    AnimationWorld(const AnimationWorld&) = delete;
    AnimationWorld& operator=(const AnimationWorld&) = delete;

    // Steps by engine::Time().DeltaTime().
    void Update();
    // Steps by an explicit game delta, seconds.
    void Update(float deltaSeconds);

    size_t AnimatorCount() const { return animators_.Size(); }
    // The stepped skeletal players, in the order they were enabled: what the world drawer
    // paints after the frame (read outside Update).
    std::span<SkeletalPlayer* const> SkeletalPlayers() const { return players_.Items(); }

private:
    friend class Animator;
    friend class SkeletalPlayer;

    void Add(Animator& animator);
    void Remove(Animator& animator);
    void Add(SkeletalPlayer& player);
    void Remove(SkeletalPlayer& player);

    ComponentList<Animator> animators_;
    ComponentList<SkeletalPlayer> players_;
};

inline AnimationWorld& Animations() { return Service<AnimationWorld>::Get(); }

} // namespace engine
