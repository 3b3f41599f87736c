/*
 * Polls a yes-or-no callback on an unscaled timer that every check restarts, and shows or hides
 * the badge accordingly.
 */
#include "game/common/ClaimBadge.h"

#include "engine/time/FrameTime.h"

namespace game {

void ClaimBadge::OnEnable() { Check(); }

void ClaimBadge::Update() {
    sinceCheck_ += engine::Time().UnscaledDeltaTime();
    if (sinceCheck_ >= kCheckSeconds) Check();
}

void ClaimBadge::Check() {
    sinceCheck_ = 0.0f;
    if (badge && isClaimable) badge->SetActive(isClaimable());
}

} // namespace game
