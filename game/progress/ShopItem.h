#pragma once
// One slot of the shop: the item's picture, its price ("<sprite=0>" and the diamonds), a lock
// while it is not bought and an outline while it is the one in use. A click runs `unlock`
// while locked, `use` otherwise. Main thread only.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/SmallFunction.h"
#include "engine/render/Sprite.h"

#include <cstdint>

namespace engine {
class Button;
class Image;
class Text;
}

namespace game {

class ShopItem : public engine::Component {
public:
    static constexpr float kShakeSeconds = 0.4f;

    engine::GameObject* lockLabel = nullptr;  // shown while locked
    engine::GameObject* outline = nullptr;    // shown while in use
    engine::Image* imagePreview = nullptr;
    engine::Text* price = nullptr;
    engine::Button* button = nullptr;
    engine::Action unlock;
    engine::Action use;
    bool isLock = true;

    void Init(engine::SpriteRef sprite, int32_t price, bool isUnLock, engine::Action onUnlocked, engine::Action onUse,
              bool forceUse);
    void Use();
    void UnUse();
    void Unlock();
    // Feedback for a purchase that could not be paid: the slot shakes.
    void Shake();
    void Click();

    void Start() override;
};

} // namespace game
