/*
 * Registers animators and skeletal players and steps them by one shared delta. A component's
 * world_ pointer records its membership, so Add and Remove change it together with the list.
 */
#include "engine/anim/AnimationWorld.h"

#include "engine/anim/Animator.h"
#include "engine/anim/SkeletalPlayer.h"
#include "engine/time/FrameTime.h"

namespace engine {

AnimationWorld::~AnimationWorld() {
    // Components outliving the world must not reach back into it.
    for (Animator* a : animators_.Items()) a->world_ = nullptr;
    for (SkeletalPlayer* p : players_.Items()) p->world_ = nullptr;
}

void AnimationWorld::Update() { Update(Time().DeltaTime()); }

void AnimationWorld::Update(float deltaSeconds) {
    animators_.ForEach([deltaSeconds](Animator& a) { a.Advance(deltaSeconds); });
    players_.ForEach([deltaSeconds](SkeletalPlayer& p) { p.Advance(deltaSeconds); });
}

void AnimationWorld::Add(Animator& animator) {
    // A component already in a world stays there, so enabling it twice cannot get it stepped
    // twice.
    if (animator.world_) return;
    animator.world_ = this;
    animators_.Add(animator);
}

void AnimationWorld::Remove(Animator& animator) {
    // An animator calls this when disabled and again when destroyed; the second call finds world_
    // null and does nothing.
    if (animator.world_ != this) return;
    animator.world_ = nullptr;
    animators_.Remove(animator);
}

void AnimationWorld::Add(SkeletalPlayer& player) {
    if (player.world_) return;
    player.world_ = this;
    players_.Add(player);
}

void AnimationWorld::Remove(SkeletalPlayer& player) {
    if (player.world_ != this) return;
    player.world_ = nullptr;
    players_.Remove(player);
}

} // namespace engine
