/*
 * Blends the hero's hands towards two target objects through one shared weight. Init stores the
 * targets and starts the first fade; later, animation events drop the weight to 0 or fade it in
 * again, and each IK pass applies its current value.
 */
#include "game/progress/CharacterModel.h"

#include "engine/tween/TweenManager.h"

namespace game {
namespace {

constexpr int kPreview = engine::Animator::StringToHash("Preview");

} // namespace

void CharacterModel::Awake() {
    if (!animator) animator = GetComponent<engine::Animator>();
}

void CharacterModel::Init(engine::GameObject* right, engine::GameObject* left) {
    ikRight = right;
    ikLeft = left;
    isInit = true;
    if (animator) animator->SetBool(kPreview, false);
    SplashDone();
}

void CharacterModel::SplashDone() {
    engine::Tweens()
        .Value(0, 1, SplashDoneSeconds, [this](float w) { weight = w; })
        .SetId(SplashDoneId)
        .SetTarget(GetGameObject());
}

void CharacterModel::OnAnimatorIK(engine::Animator& ik) {
    // Until Init has run there are no targets, so the clip's own hand pose stays.
    if (!isInit) return;
    ik.SetIKRotationWeight(engine::IkGoal::RightHand, weight);
    ik.SetIKRotationWeight(engine::IkGoal::LeftHand, weight);
    // Rotations are read anew on each pass, so the hands follow moving targets.
    if (ikLeft) ik.SetIKRotation(engine::IkGoal::LeftHand, ikLeft->GetTransform().Rotation());
    if (ikRight) ik.SetIKRotation(engine::IkGoal::RightHand, ikRight->GetTransform().Rotation());
}

void CharacterModel::OnAnimationEvent(const std::string& name) {
    if (name == "SplashDone")
        SplashDone();
    else if (name == "SetAttack")
        SetAttack();
}

} // namespace game
