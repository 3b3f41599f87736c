#pragma once
// One slot of the shop: the item's picture, its price ("<sprite=0>" and the diamonds) while it
// is not bought, under a lock; once bought "Owned", and "In use" with an outline while it is the
// one worn. A click runs `unlock` while locked, `use` otherwise. Main thread only.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/SmallFunction.h"
#include "engine/render/Sprite.h"

#include <cstdint>

namespace engine {
class Button;
class Image;
class Text;
} // namespace engine

namespace game {

class ShopItem : public engine::Component {
public:
    static constexpr float kShakeSeconds = 0.4f;

    engine::GameObject* lockLabel = nullptr; // shown while locked
    engine::GameObject* outline = nullptr;   // shown while in use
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
    // Writes the price's words again when the player's language changed since.
    void Update() override;

private:
    // The price while locked, else what the player has of it.
    void ShowPrice();

    int32_t value_ = 0; // diamonds
    bool inUse_ = false;
    uint32_t priceRevision_ = 0; // Strings::Revision() of the words shown
};

} // namespace game
