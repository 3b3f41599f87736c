#pragma once
// The diamond counter of a scene and the one way game code changes the balance
// (DataManager::Diamond). Add, TryRemove and AddFlying store the new balance at once; the
// label most recently enabled (Current) then shows the change with a 0.5 s count-up, and
// AddFlying first flies diamond icons from the place of the reward to the label.
//
// The balance is a signed 32-bit integer: a change that would leave that range saturates at
// its limit and is logged ("diamonds: ..."); TryRemove never spends below the price.
//
// Positions: the label is a UI object, so everything happens in the Transform space of the
// label's top-most object (the canvas, canvas units): AddFlying's position is a Transform
// position of that tree (Transform::Position() of, say, the win popup's reward node), the
// icons are spawned under that top-most object and moved to the label's Transform position.
// No conversion is made; icons land on the label's pivot when the icon template and the
// label's chain hang on the same anchors (the scene builders use centred anchors).
//
// Clocks: the count-up and the flights are tweens on game time. Current is held by handle and
// tested before every use, so a label that was destroyed is simply skipped. While a label is
// active it also reads the C key each frame: every press adds 99999 (a cheat of every build).
// Main thread only.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Prefab.h"
#include "engine/core/Vector3.h"

#include <cstdint>

namespace engine {
class Text;
}

namespace game {

class DiamondLabel : public engine::Component {
public:
    static constexpr float kCountUpSeconds = 0.5f;
    static constexpr float kFlightSeconds = 1.0f;
    static constexpr float kFirstIconDelay = 0.1f;     // seconds
    static constexpr float kOtherIconMinDelay = 0.15f;  // seconds
    static constexpr float kOtherIconMaxDelay = 1.0f;   // seconds
    static constexpr int kDiamondsPerIcon = 10;
    static constexpr int kMaxIcons = 30;
    static constexpr int32_t kCheatAmount = 99999;

    engine::Text* text = nullptr;       // shows the balance; the Text on this object when not set
    engine::PrefabRef diamondTemplate;  // one flying icon, taken from and returned to the pool

    // The label most recently enabled, or null when none was or it has been destroyed. It
    // stays Current when it is disabled.
    static DiamondLabel* Current() { return current_.Get(); }

    // balance += amount (saturating), then the count-up of Current.
    static void Add(int32_t amount);
    // false, changing nothing, when the balance is below `amount`; otherwise spends it (a
    // balance equal to the price goes to 0), starts the count-up of Current and returns true.
    static bool TryRemove(int32_t amount);
    // balance += amount at once; with a Current label, amount / 10 icons (1 to 30) fly from
    // around `position` to it, and the first arrival starts the count-up of the label that is
    // Current by then.
    static void AddFlying(int32_t amount, engine::Vector3 position);

    // Counts the text from the number it shows to the balance in 0.5 s. A text that is not a
    // whole number counts from 0. A count-up started while another runs does not stop it;
    // the one started last ends last and leaves the final text.
    void UpdateDiamond();

    void OnEnable() override;
    void Update() override;

private:
    // Stores balance + delta clamped to the 32-bit range, logging when it clamps.
    static void ChangeBalance(int64_t delta);
    static void UpdateCurrent();
    void FlyIcons(int32_t amount, engine::Vector3 position);

    static inline engine::Handle<DiamondLabel> current_;
};

} // namespace game
