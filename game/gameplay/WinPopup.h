#pragma once
// Shown 1 s after the song is over: the reward in diamonds, taken back to the menu as it is
// (BackToMenu) or five times over after a rewarded advertisement (ClaimX5, with diamonds
// flying to the balance and the menu 2 s later). A popup pays at most once, and the payment
// takes the reward off the pending diamonds the win left (DataManager::PendingDiamond) in the
// same commit, so a game ended at any moment pays it exactly once. It also shows the
// level's score, the player notes struck and the best score ("New best!" when raised).
// Arguments of Init: [0] the reward in diamonds, then a LevelResult (LevelResult::WithLead).

#include "game/common/UIPopup.h"
#include "game/gameplay/LevelResult.h"

#include "engine/core/GameObject.h"
#include "engine/store/StoreWrites.h"
#include "engine/ui/Text.h"

namespace game {

class WinPopup : public UIPopup {
public:
    static constexpr float ReturnAfterClaimSeconds = 2.0f;

    // Set by the scene.
    engine::Text* diamondLabel = nullptr;
    engine::Text* summaryText = nullptr;
    engine::Text* bestText = nullptr;
    int coin = 0;
    bool canClaim = true;

    // The five-fold reward was paid (its ad watched); tools count rewarded payouts with it.
    bool PaidX5() const { return paidX5_; }

    UIPopup* Init(const PopupArgs& param) override;
    void BackToMenu();
    // `pos` is where the flying diamonds start.
    void ClaimX5(engine::GameObject* pos);

private:
    // Takes this popup's reward off the pending diamonds.
    engine::StoreWrites PendingPaid() const;

    bool paidX5_ = false;
};

} // namespace game
