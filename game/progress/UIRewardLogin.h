#pragma once
// The seven-day login calendar popup. Each time it is opened it sets its slots up from the
// stored progress (DataManager::DailyRewardIndex, the next slot r, and DailyRewardTime, the
// local midnight from which slot r may be claimed): slots before r show as claimed, slot r is
// claimable once today's local midnight (wall clock) has reached that time, later slots wait.
// At most one slot is claimed per calendar day; missed days do not reset the cycle. Closing it
// requests an interstitial ad. Main thread only.

#include "game/common/UIPopup.h"

#include <cstdint>
#include <vector>

namespace game {

class SlotItem;

class UIRewardLogin : public UIPopup {
public:
    struct Data {
        int32_t coin = 0; // diamonds paid for that day
    };

    std::vector<SlotItem*> lsSlotItems;  // the seven day slots, in day order
    std::vector<Data> configsDailyLogin; // at least as many entries as slots

    // Whether the next slot can be claimed now (the menu's badge asks).
    static bool HasClaimableSlot();

    UIPopup* Init(const PopupArgs& param) override;
    void Hide() override;
};

} // namespace game
