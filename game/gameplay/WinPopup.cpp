/*
 * Fills in the win screen and pays its reward by one of two ways. Init takes the amount and texts
 * from the arguments and asks for an interstitial; BackToMenu and ClaimX5 then compete for the
 * payment. `canClaim` is the gate they share: whichever pays first clears it, and the other then
 * does nothing. Both pass PendingPaid() along with the payment, so Init must have set `coin`
 * before.
 */
#include "game/gameplay/WinPopup.h"

#include "game/ads/AdsManager.h"
#include "game/ads/RewardedVideo.h"
#include "game/catalogue/LevelManager.h"
#include "game/common/SoundManager.h"
#include "game/common/Timer.h"
#include "game/progress/DataManager.h"
#include "game/progress/DiamondLabel.h"

#include "engine/core/Log.h"

#include <exception>
#include <fmt/format.h>

namespace game {

UIPopup* WinPopup::Init(const PopupArgs& param) {
    coin = param.Get<int>(0);
    if (diamondLabel) diamondLabel->SetText(fmt::format("+{}<sprite=0>", coin));
    const LevelResult result = LevelResult::FromArgs(param);
    if (summaryText) summaryText->SetText(result.Summary());
    if (bestText) bestText->SetText(result.Best());
    // An exception from the advertisement is logged and goes no further, so the popup still opens
    // and the reward can be claimed.
    try {
        if (AdsManager* ads = AdsManager::Instance()) ads->ShowInterstitial(nullptr);
    } catch (const std::exception& e) {
        engine::Log::Error("ads: the interstitial of the win screen failed: {}", e.what());
    }
    return UIPopup::Init(param);
}

engine::StoreWrites WinPopup::PendingPaid() const {
    engine::StoreWrites paid;
    // The pending amount falls by the plain reward even when five times as much is paid: with
    // `coin` 20, ClaimX5 adds 100 and takes 20 off.
    DataManager::StagePendingDiamond(paid, -coin);
    return paid;
}

void WinPopup::BackToMenu() {
    if (!canClaim) return;
    // Cleared before paying, so a second press returns at the check above.
    canClaim = false;
    DiamondLabel::Add(coin, PendingPaid());
    SoundManager::Instance().ForceStopMusic();
    LevelManager::Instance().LoadToSceneMenu();
}

void WinPopup::ClaimX5(engine::GameObject* pos) {
    if (!canClaim) return;
    // The callback may run after the popup or `pos` is gone, so it holds handles and looks them up
    // again. `canClaim` stays true until then, leaving BackToMenu open if no reward comes.
    engine::Handle<WinPopup> self(this);
    engine::Handle<engine::GameObject> from(pos);
    RewardedVideo::Offer([self, from] {
        WinPopup* popup = self.Get();
        // Claimed meanwhile (BackToMenu during the ad) or reported twice: pay nothing more.
        if (!popup || !popup->canClaim) return;
        popup->canClaim = false;
        popup->paidX5_ = true;
        engine::Vector3 start = from ? from->GetTransform().Position() : popup->GetTransform().Position();
        DiamondLabel::AddFlying(popup->coin * 5, start, popup->PendingPaid());
        SoundManager::Instance().StopMusic();
        // Captures nothing of the popup, so the return to the menu doesn't depend on it still
        // existing.
        Timer::DelayedCall(ReturnAfterClaimSeconds, [] { LevelManager::Instance().LoadToSceneMenu(); });
    });
}

} // namespace game
