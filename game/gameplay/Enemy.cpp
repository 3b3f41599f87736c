/*
 * Turns arrow directions into animator parameters; Index is written before the ChangeAnim trigger
 * so that the transition it fires reads the new pose.
 */
#include "game/gameplay/Enemy.h"

namespace game {

void Enemy::Init(engine::RuntimeAnimatorControllerRef controller) { animator->SetController(std::move(controller)); }

void Enemy::ChangeAnimation(ArrowDirection arrowDirection) {
    animator->SetFloat(IndexId, static_cast<float>(static_cast<int>(arrowDirection) + 1));
    animator->SetTrigger(ChangeAnimId);
}

void Enemy::UpdateAnim(bool backToIdle) { animator->SetBool(BackToIdleId, backToIdle); }

} // namespace game
