#pragma once
// The menu's two daily popups, built hidden into a canvas: the seven-day login calendar
// (UIRewardLogin) and the lucky wheel (LuckyPopup), with their rewards, art and buttons
// bound; the popup manager of the scene registers what this returns. AddBadge puts a
// claimable badge on a menu button.

#include "game/common/UIManager.h"

#include "engine/core/GameObject.h"

#include <functional>
#include <vector>

namespace engine {
class Button;
}

namespace game {

class LuckyPopup;
class UIRewardLogin;
class UiFactory;

struct DailyPopups {
    UIRewardLogin* rewardLogin = nullptr;
    LuckyPopup* lucky = nullptr;
    std::vector<UIManager::PopupProperty> popups;
};

class DailyPopupsBuilder {
public:
    // Diamonds of the seven calendar days, and of the eight wheel segments (clockwise from the
    // top of the wheel art).
    static constexpr int32_t kDayCoins[] = {20, 30, 40, 50, 60, 80, 150};
    static constexpr int32_t kWheelCoins[] = {10, 50, 20, 100, 30, 200, 40, 500};

    static DailyPopups Build(UiFactory& ui, engine::GameObject& canvas);
    // A badge in the button's top-right corner, shown while isClaimable answers true.
    static void AddBadge(UiFactory& ui, engine::Button& button, std::function<bool()> isClaimable);
};

} // namespace game
