/*
 * Shows one day of the login calendar and handles its claim. OnSetup stores the day's index and
 * diamonds, which OnLoginClick later uses to stage the next index and the next claim time, then
 * hands both to DiamondLabel together with the payment.
 */
#include "game/progress/SlotItem.h"

#include "game/common/Strings.h"
#include "game/common/WallClock.h"
#include "game/progress/DataManager.h"
#include "game/progress/DiamondLabel.h"

#include "engine/core/Log.h"
#include "engine/core/Service.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <string>

namespace game {

void SlotItem::Awake() {
    Cache();
    if (btnClick) btnClick->onClick.AddListener([this] { OnLoginClick(); });
}

void SlotItem::Cache() {
    if (!btnClick) btnClick = GetGameObject().GetComponent<engine::Button>();
    if (!txtDay)
        if (engine::Transform* child = GetTransform().Find("txtDay"))
            txtDay = child->GetGameObject().GetComponent<engine::Text>();
}

void SlotItem::OnSetup(int32_t index, int32_t coin, bool getReward, bool isToday) {
    valueCoin = coin;
    indexLogin = index;
    engine::Log::Info("{}", index);
    // Indexes start at 0 and shown days at 1, so index 0 reads as day 1.
    if (txtDay) txtDay->SetText(Strings::Format("daily.day", index + 1));
    if (txtCoin) txtCoin->SetText(std::to_string(coin));
    if (picture) picture->SetSprite(spriteOff);
    if (!getReward) {
        DisableSlot();
        return;
    }
    if (goFade) goFade->SetActive(false);
    if (btnClick) btnClick->SetInteractable(isToday);
    if (isToday && picture) picture->SetSprite(spriteOn);
}

void SlotItem::DisableSlot() {
    if (picture) picture->SetSprite(spriteOff);
    if (goFade) goFade->SetActive(true);
    if (btnClick) btnClick->SetInteractable(false);
}

void SlotItem::OnLoginClick() {
    int32_t next = indexLogin + 1;
    // With seven days, claiming index 6 gives 7, which wraps to 0 and starts the cycle again.
    if (next >= kDays) next = 0;
    engine::StoreWrites claimed;
    DataManager::StageDailyRewardIndex(claimed, next);
    // Date() drops the time of day, so a claim at 23:50 opens the next slot at the coming
    // midnight. Both early returns come before DisableSlot, so a failed claim can be tried again.
    if (!DataManager::StageDailyRewardTime(claimed, engine::Service<WallClock>::Get().Now().Date().AddDays(1))) return;
    if (!DiamondLabel::AddFlying(valueCoin, GetTransform().Position(), claimed)) return;
    DisableSlot();
}

} // namespace game
