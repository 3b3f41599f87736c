#pragma once
// The hero's dressed model (the component on every character's model template, beside its
// Animator): between swings both hands hold the weapon pose given by two target objects of the
// hero, through the animator's hand IK; a swing lets go (weight 0) and SplashDone fades the
// hands back in over 0.25 s of game time (a tween with the id "SplashDone", which the next
// swing kills). The swing clips end by sending the animation event "SplashDone" ("SetAttack"
// lets go). Main thread: events and the IK pass come from the animation phase of the frame.

#include "engine/anim/AnimationEventReceiver.h"
#include "engine/anim/Animator.h"
#include "engine/anim/IkListener.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/tween/TweenId.h"

namespace game {

class CharacterModel : public engine::Component, public engine::IkListener, public engine::AnimationEventReceiver {
public:
    static constexpr engine::TweenId SplashDoneId{"SplashDone"};
    static constexpr float SplashDoneSeconds = 0.25f;

    engine::Animator* animator = nullptr; // the model's; found on the object when not set
    engine::GameObject* ikRight = nullptr;
    engine::GameObject* ikLeft = nullptr;
    float weight = 0; // IK rotation weight of both hands, 0..1
    bool isInit = false;

    void Init(engine::GameObject* right, engine::GameObject* left);
    void SetAttack() { weight = 0; }
    void SplashDone();

    void Awake() override;
    void OnAnimatorIK(engine::Animator& animator) override;
    void OnAnimationEvent(const std::string& name) override;
};

} // namespace game
