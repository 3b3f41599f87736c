#pragma once
// The opponent: plays a directional pose whenever one of its arrows reaches the hero's line.
// Its state machine is shared by every song; a song's override controller maps the song's
// own clips onto it. The parameters are reached by identifiers hashed once.

#include "game/gameplay/ArrowDirection.h"

#include "engine/anim/Animator.h"
#include "engine/anim/RuntimeAnimatorController.h"
#include "engine/core/Component.h"

namespace game {

class Enemy : public engine::Component {
public:
    engine::Animator* animator = nullptr; // set by the scene

    static inline const int IndexId = engine::Animator::StringToHash("Index");
    static inline const int BackToIdleId = engine::Animator::StringToHash("BackToIdle");
    static inline const int ChangeAnimId = engine::Animator::StringToHash("ChangeAnim");

    // The song's override controller.
    void Init(engine::RuntimeAnimatorControllerRef controller);
    // "Index" = the direction's value + 1 (Left 1, Down 2, Up 3, Right 4), then "ChangeAnim".
    void ChangeAnimation(ArrowDirection arrowDirection);
    void UpdateAnim(bool backToIdle);
};

} // namespace game
