/*
 * Builds the login calendar and the lucky wheel as hidden object trees and returns pointers to
 * them with their registration entries. Build makes the two in turn: a popup root, a panel filled
 * with art, texts and bound buttons, then the root is switched off. The rewards are copied from
 * the header's tables into the popups' own lists, so entry i of a list, its slot or segment and
 * its table value belong together. AddBadge stands apart and decorates a button that already
 * exists.
 */
#include "game/scenes/DailyPopupsBuilder.h"

#include "game/common/Strings.h"
#include "game/scenes/UiColors.h"

#include "game/common/ClaimBadge.h"
#include "game/progress/LuckyPopup.h"
#include "game/progress/SlotItem.h"
#include "game/progress/UIRewardLogin.h"
#include "game/scenes/UiFactory.h"

#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"

#include <cmath>
#include <numbers>
#include <string>

namespace game {
namespace {

// The calendar's columns stand 290 apart and its rows 310, so slots of this size leave gaps of 40
// and 28 units between them.
constexpr engine::Vector2 kSlotSize{250, 282};
constexpr float kWheelSize = 760;
// Measured from the wheel's centre. The wheel's own radius is 380, so the labels stand a little
// over two thirds of the way out.
constexpr float kWheelLabelRadius = 262;

// `day` counts from 0 while the object's name counts from 1, so day 6 becomes "Day7". The day and
// coin texts are left blank; the slot keeps pointers to them.
SlotItem& BuildSlot(UiFactory& ui, engine::GameObject& panel, int day, engine::Vector2 position) {
    engine::Image& picture =
        ui.Picture("Day" + std::to_string(day + 1), panel, position, kSlotSize, "Art/slot-off.svg");
    // The button added below shares this object, so the picture has to take pointer hits for a tap
    // anywhere on the slot to count.
    picture.SetRaycastTarget(true);
    engine::GameObject& object = picture.GetGameObject();
    SlotItem& slot = object.AddComponent<SlotItem>();
    slot.btnClick = &object.AddComponent<engine::Button>();
    slot.picture = &picture;
    // Both sprites are made at the slot's size, so swapping one for the other leaves the layout as
    // it is.
    slot.spriteOn = UiFactory::Art("Art/slot-on.svg", kSlotSize);
    slot.spriteOff = UiFactory::Art("Art/slot-off.svg", kSlotSize);
    slot.txtDay = &ui.Label("txtDay", object, {0, 96}, {220, 60}, "", 40, kSoft);
    ui.Picture("Diamond", object, {0, 6}, {96, 96}, "Art/diamond.svg");
    slot.txtCoin = &ui.Label("Coin", object, {0, -86}, {220, 64}, "", 50, kGold);
    // Created after the diamond and the texts so that it lies over them, and hidden until the slot
    // needs it.
    slot.goFade = &ui.Picture("Claimed", object, {0, 0}, kSlotSize, "Art/slot-claimed.svg").GetGameObject();
    slot.goFade->SetActive(false);
    return slot;
}

UIRewardLogin& BuildRewardLogin(UiFactory& ui, engine::GameObject& canvas) {
    UIRewardLogin& popup = ui.PopupRoot<UIRewardLogin>(canvas, "UIRewardLogin");
    engine::GameObject& panel = ui.Panel("Panel", popup.GetGameObject(), {0, 0}, {960, 1400}).GetGameObject();
    ui.Label("Title", panel, {0, 590}, {800, 100}, Tr("daily.title"), 72, kGold);
    ui.Label("Hint", panel, {0, 505}, {860, 60}, Tr("daily.hint"), 36, kSoft);
    // Two rows of three, then the seventh day alone and centred below them.
    const engine::Vector2 positions[SlotItem::kDays] = {{-290, 290}, {0, 290},   {290, 290}, {-290, -20},
                                                        {0, -20},    {290, -20}, {0, -330}};
    // The two lists are filled in step, so the same index means the same day in both. Day 6, for
    // example, stands at {0, -330} and is worth 150 diamonds.
    for (int day = 0; day < SlotItem::kDays; ++day) {
        popup.lsSlotItems.push_back(&BuildSlot(ui, panel, day, positions[day]));
        popup.configsDailyLogin.push_back({DailyPopupsBuilder::kDayCoins[day]});
    }
    ui.MakeCancelButton("CloseButton", panel, {0, -580}, {420, 120}, Tr("common.close"), "Art/button-red.svg")
        .onClick.AddListener([&popup] { popup.Hide(); });
    popup.GetGameObject().SetActive(false);
    return popup;
}

void BuildWheel(UiFactory& ui, engine::GameObject& panel, LuckyPopup& popup) {
    engine::GameObject& wheel =
        ui.Picture("Wheel", panel, {0, 110}, {kWheelSize, kWheelSize}, "Art/wheel.svg").GetGameObject();
    // The labels become children of this object and turn with it. The pointer belongs to the panel
    // and stays still.
    popup.wheel = &wheel;
    constexpr int kSegments = static_cast<int>(std::size(DailyPopupsBuilder::kWheelCoins));
    // The angles start at zero and are read back in the next loop, so CalculatorTime has to run
    // after the list is filled and before the labels are placed.
    for (int i = 0; i < kSegments; ++i) popup.data.push_back({DailyPopupsBuilder::kWheelCoins[i], 0.0f});
    popup.CalculatorTime(0);
    // Segment i stands i × 45° clockwise from the top of the art; its label turns with it.
    for (int i = 0; i < kSegments; ++i) {
        const float clockwise = popup.data[static_cast<size_t>(i)].angle;
        const float radians = clockwise * std::numbers::pi_v<float> / 180.0f;
        // The angle is measured from the top, so sine gives x and cosine gives y. Segment 2 at 90°
        // lands at {262, 0}, on the right of the wheel.
        engine::Text& label = ui.Label("Segment" + std::to_string(i), wheel,
                                       {kWheelLabelRadius * std::sin(radians), kWheelLabelRadius * std::cos(radians)},
                                       {220, 80}, std::to_string(DailyPopupsBuilder::kWheelCoins[i]), 60);
        // A positive turn about z runs counter-clockwise, hence the minus sign for a clockwise
        // angle.
        label.GetTransform().SetLocalEulerAngles({0, 0, -clockwise});
    }
    // The centre comes out at y 500, ten units above the wheel's top edge at 490. The art is 130
    // high, so its lower part reaches over the rim.
    ui.Picture("Pointer", panel, {0, 110 + kWheelSize / 2 + 10}, {104, 130}, "Art/wheel-pointer.svg");
    popup.flyingPos = &wheel;
    popup.ease = {engine::Ease::OutQuad, engine::Ease::OutCubic,  engine::Ease::OutQuart,  engine::Ease::OutExpo,
                  engine::Ease::OutSine, engine::Ease::InOutQuad, engine::Ease::InOutCubic};
}

LuckyPopup& BuildLucky(UiFactory& ui, engine::GameObject& canvas) {
    LuckyPopup& popup = ui.PopupRoot<LuckyPopup>(canvas, "LuckyPopup");
    engine::GameObject& panel = ui.Panel("Panel", popup.GetGameObject(), {0, 0}, {1000, 1560}).GetGameObject();
    ui.Label("Title", panel, {0, 670}, {800, 100}, Tr("lucky.title"), 72, kGold);
    BuildWheel(ui, panel, popup);
    engine::Button& spin = ui.MakeButton("SpinButton", panel, {-235, -420}, {420, 140}, "", "Art/button-green.svg");
    spin.onClick.AddListener([&popup] { popup.Play(); });
    // The caption is added separately and its pointer kept, so the popup can change the text
    // later.
    popup.freeLabel = &ui.Caption(spin, "Free", Strings::Get("common.free"), 58); // or the wait for it
    engine::Button& ad = ui.MakeButton("AdSpinButton", panel, {235, -420}, {420, 140}, "", "Art/button.svg");
    ad.onClick.AddListener([&popup] { popup.PlayWithAds(); });
    ui.Picture("AdIcon", ad.GetGameObject(), {-130, 0}, {96, 96}, "Art/icon-ad.svg");
    ui.Caption(ad, "AdSpin", Tr("lucky.spin"), 58, -100);
    ui.MakeCancelButton("CloseButton", panel, {0, -620}, {420, 120}, Tr("common.close"), "Art/button-red.svg")
        .onClick.AddListener([&popup] { popup.Hide(); });
    popup.GetGameObject().SetActive(false);
    return popup;
}

} // namespace

DailyPopups DailyPopupsBuilder::Build(UiFactory& ui, engine::GameObject& canvas) {
    DailyPopups daily;
    daily.rewardLogin = &BuildRewardLogin(ui, canvas);
    daily.lucky = &BuildLucky(ui, canvas);
    // Both pointers are dereferenced here, so the entries can be made only after the two popups
    // exist.
    daily.popups = {UIManager::PopupProperty::InScene(*daily.rewardLogin),
                    UIManager::PopupProperty::InScene(*daily.lucky)};
    return daily;
}

void DailyPopupsBuilder::AddBadge(UiFactory& ui, engine::Button& button, std::function<bool()> isClaimable) {
    engine::GameObject& object = button.GetGameObject();
    const engine::Vector2 size = object.GetComponent<engine::RectTransform>()->SizeDelta();
    // The centre sits 18 units in from the corner and half the badge is 32, so it sticks out by 14
    // on both sides. On a 320 × 130 button the centre is {142, 47}.
    engine::GameObject& badge =
        ui.Picture("Badge", object, {size.x / 2 - 18, size.y / 2 - 18}, {64, 64}, "Art/badge.svg").GetGameObject();
    // The component goes on the button rather than on the badge, so it is not switched off
    // together with the object it shows and hides.
    ClaimBadge& claim = object.AddComponent<ClaimBadge>();
    claim.badge = &badge;
    claim.isClaimable = std::move(isClaimable);
}

} // namespace game
