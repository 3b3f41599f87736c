#include "game/progress/ShopItem.h"

#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <string>

namespace game {

void ShopItem::Start() {
    if (button) button->onClick.AddListener([this] { Click(); });
}

void ShopItem::Init(engine::SpriteRef sprite, int32_t value, bool isUnLock, engine::Action onUnlocked, engine::Action onUse,
                    bool forceUse) {
    if (price) price->SetText("<sprite=0>" + std::to_string(value));
    if (imagePreview) imagePreview->SetSprite(std::move(sprite));
    if (lockLabel) lockLabel->SetActive(!isUnLock);
    unlock = std::move(onUnlocked);
    use = std::move(onUse);
    isLock = !isUnLock;
    if (forceUse) Use();
}

void ShopItem::Click() {
    engine::Action& action = isLock ? unlock : use;
    if (action) action();
}

void ShopItem::Use() {
    if (outline) outline->SetActive(true);
}

void ShopItem::UnUse() {
    if (outline) outline->SetActive(false);
}

void ShopItem::Unlock() {
    isLock = false;
    if (lockLabel) lockLabel->SetActive(false);
    if (use) use();
}

void ShopItem::Shake() {
    engine::Tweens().Kill(GetGameObject(), true);  // a running shake ends where it began
    engine::Tweens().ShakePosition(GetGameObject(), kShakeSeconds, {18, 0, 0}, 30, 0);
}

} // namespace game
