#pragma once
// One day of the seven-day login calendar (UIRewardLogin): its day number, its diamonds, a
// shade once claimed, and a button that claims it while it is the day's slot. Claiming pays
// the diamonds with flying icons from the slot, moves the calendar to the next slot (7 wraps
// to 0) and makes that slot claimable from tomorrow's local midnight (wall clock), all in one
// commit: a claim that cannot be kept (a full disk, or a date with no stored form at the end
// of year 9999) pays nothing and leaves the slot claimable. Main thread.

#include "game/progress/DataManager.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"

#include <cstdint>

namespace engine {
class Button;
class Image;
class Text;
} // namespace engine

namespace game {

class SlotItem : public engine::Component {
public:
    static constexpr int32_t kDays = DataManager::DailyRewardDays;

    engine::Text* txtCoin = nullptr;
    engine::Text* txtDay = nullptr;       // on the child object "txtDay"
    engine::GameObject* goFade = nullptr; // shade over a claimed slot
    engine::Image* picture = nullptr;     // shows spriteOn or spriteOff
    engine::Button* btnClick = nullptr;   // the button of the slot object itself; set before the first set-up
    engine::SpriteRef spriteOn;           // claimable now
    engine::SpriteRef spriteOff;          // any other state
    int32_t valueCoin = 0;
    int32_t indexLogin = 0;

    // Shows one slot's state. getReward: not yet claimed in this cycle; isToday: it is the
    // next slot and its day has come. A slot not yet claimed also loses a shade left from the
    // previous cycle, so a calendar set up after the wrap shows every day unclaimed.
    void OnSetup(int32_t index, int32_t coin, bool getReward, bool isToday);
    void OnLoginClick();
    void DisableSlot();
    // Finds txtDay and btnClick by their names when the builder did not set them.
    void Cache();

    void Awake() override;
};

} // namespace game
