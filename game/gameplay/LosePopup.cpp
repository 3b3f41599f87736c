/*
 * Fills the lose screen from its arguments and handles its two ways out: a rewarded revive of the
 * same level, or the menu. Both stop the fail sound that Init started.
 */
#include "game/gameplay/LosePopup.h"

#include "game/ads/AdsManager.h"
#include "game/ads/RewardedVideo.h"
#include "game/catalogue/LevelManager.h"
#include "game/common/Strings.h"
#include "game/gameplay/GameManager.h"

#include <algorithm>
#include <cmath>

namespace game {

// Held to 0..1 before rounding, so the text stays within 0 and 100: 0.456 shows 46, and 1.2 shows
// 100.
std::string LosePopup::PlayedText(float played) {
    return Strings::Format("lose.played", std::lround(std::clamp(played, 0.0f, 1.0f) * 100.0f));
}

UIPopup* LosePopup::Init(const PopupArgs& param) {
    const float played = param.Get<float>(0);
    if (failSound) failSound->Play();
    if (player) player->SetFillAmount(played);
    if (enemy) enemy->SetFillAmount(1 - played);
    if (text) text->SetText(PlayedText(played));
    const LevelResult result = LevelResult::FromArgs(param);
    if (summaryText) summaryText->SetText(result.Summary());
    if (bestText) bestText->SetText(result.Best());
    return UIPopup::Init(param);
}

void LosePopup::Revive() {
    engine::Handle<LosePopup> self(this);
    // The level this popup belongs to: a reward that arrives once it is gone revives nothing.
    engine::Handle<GameManager> level(&GameManager::Instance());
    // The callback holds handles, not pointers, because popup and level may both be gone when the
    // reward arrives; if either is, it does nothing.
    RewardedVideo::Offer([self, level] {
        LosePopup* popup = self.Get();
        GameManager* manager = level.Get();
        if (!popup || !manager) return;
        if (popup->failSound) popup->failSound->Stop();
        manager->Revive();
    });
}

void LosePopup::NoThanks() {
    if (failSound) failSound->Stop();
    LevelManager::Instance().LoadToSceneMenu();
    // The menu load is requested first, so leaving does not depend on an ads manager existing.
    if (AdsManager* ads = AdsManager::Instance()) ads->ShowInterstitial(nullptr);
}

} // namespace game
