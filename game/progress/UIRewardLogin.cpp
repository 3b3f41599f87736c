/*
 * Opens the login calendar by turning the stored index and claim time into a state for each slot.
 * The progress is read once, before the loop, so all slots are judged by the same values.
 */
#include "game/progress/UIRewardLogin.h"

#include "game/ads/AdsManager.h"
#include "game/common/WallClock.h"
#include "game/progress/DataManager.h"
#include "game/progress/SlotItem.h"

#include "engine/core/Assert.h"
#include "engine/core/Service.h"

namespace game {

bool UIRewardLogin::HasClaimableSlot() {
    return DataManager::DailyRewardTime() <= engine::Service<WallClock>::Get().Now().Date();
}

UIPopup* UIRewardLogin::Init(const PopupArgs& param) {
    BR_ASSERT(configsDailyLogin.size() >= lsSlotItems.size(), "the login calendar needs a reward per slot");
    const int32_t next = DataManager::DailyRewardIndex();
    const bool dayHasCome = HasClaimableSlot();
    for (size_t i = 0; i < lsSlotItems.size(); ++i) {
        const auto index = static_cast<int32_t>(i);
        // With next at 3, slots 0 to 2 show as claimed, slot 3 is claimable if its day has come,
        // and slots 4 to 6 wait.
        lsSlotItems[i]->OnSetup(index, configsDailyLogin[i].coin, index >= next, index == next && dayHasCome);
    }
    return UIPopup::Init(param);
}

void UIRewardLogin::Hide() {
    UIPopup::Hide();
    if (AdsManager* ads = AdsManager::Instance()) ads->ShowInterstitial(nullptr);
}

} // namespace game
