/*
 * Runs one shop slot, whose look follows from two flags: isLock picks between price and ownership
 * text, and inUse_ picks the wording once owned. Clicks only run the callbacks given to Init; the
 * owner of the slot decides what they do and calls Unlock, Use or UnUse back.
 */
#include "game/progress/ShopItem.h"

#include "game/common/Strings.h"

#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <string>

namespace game {

void ShopItem::Start() {
    if (button) button->onClick.AddListener([this] { Click(); });
}

void ShopItem::Init(engine::SpriteRef sprite, int32_t value, bool isUnLock, engine::Action onUnlocked,
                    engine::Action onUse, bool forceUse) {
    value_ = value;
    if (imagePreview) imagePreview->SetSprite(std::move(sprite));
    if (lockLabel) lockLabel->SetActive(!isUnLock);
    unlock = std::move(onUnlocked);
    use = std::move(onUse);
    isLock = !isUnLock;
    inUse_ = false;
    ShowPrice();
    // Calls the method, not the `use` callback, so the slot is marked as worn without the owner's
    // action running.
    if (forceUse) Use();
}

void ShopItem::Update() {
    // Comparing revisions avoids setting the text again on every frame.
    if (price && priceRevision_ != Strings::Instance().Revision()) ShowPrice();
}

void ShopItem::ShowPrice() {
    if (!price) return;
    priceRevision_ = Strings::Instance().Revision();
    if (isLock)
        price->SetText("<sprite=0>" + std::to_string(value_));
    else
        price->SetText(Strings::Get(inUse_ ? "shop.inUse" : "shop.owned"));
}

void ShopItem::Click() {
    engine::Action& action = isLock ? unlock : use;
    if (action) action();
}

void ShopItem::Use() {
    inUse_ = true;
    if (outline) outline->SetActive(true);
    ShowPrice();
}

void ShopItem::UnUse() {
    inUse_ = false;
    if (outline) outline->SetActive(false);
    ShowPrice();
}

void ShopItem::Unlock() {
    isLock = false;
    if (lockLabel) lockLabel->SetActive(false);
    ShowPrice();
    // Runs the owner's action, so a bought item is put in use by the same path as a click on an
    // owned slot.
    if (use) use();
}

void ShopItem::Shake() {
    engine::Tweens().Kill(GetGameObject(), true); // a running shake ends where it began
    engine::Tweens().ShakePosition(GetGameObject(), kShakeSeconds, {18, 0, 0}, 30, 0);
}

} // namespace game
