#pragma once
// The diamond counter of a scene and the one way game code changes the balance
// (DataManager::Diamond). Add, TryRemove and AddFlying store the new balance at once,
// together with the other values of the same player action (`alsoStore`: the item bought,
// the day claimed) in one commit, so that a killed game or a full disk keeps all of it or
// none; only then does the label most recently enabled (Current) show the change with a
// 0.5 s count-up, AddFlying first flying diamond icons from the place of the reward to the
// label. A commit that fails (logged by the store, told to the player by SavingNotice) pays,
// spends and shows nothing.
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
// tested before every use, so a label that was destroyed is simply skipped. With `"cheats":
// true` in the settings file (off otherwise: a desktop or browser player always has a
// keyboard), an active label also reads the C key each frame and every press adds 99999, for
// testing. Main thread only.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Prefab.h"
#include "engine/core/Vector3.h"
#include "engine/store/StoreWrites.h"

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
    static constexpr float kOtherIconMinDelay = 0.15f; // seconds
    static constexpr float kOtherIconMaxDelay = 1.0f;  // seconds
    static constexpr int kDiamondsPerIcon = 10;
    static constexpr int kMaxIcons = 30;
    static constexpr int32_t kCheatAmount = 99999;

    engine::Text* text = nullptr;      // shows the balance; the Text on this object when not set
    engine::PrefabRef diamondTemplate; // one flying icon, taken from and returned to the pool

    // The label most recently enabled, or null when none was or it has been destroyed. It
    // stays Current when it is disabled.
    static DiamondLabel* Current() { return current_.Get(); }

    // Each returns true once the change and `alsoStore` are committed, false (changing and
    // showing nothing) when the commit failed.
    //
    // balance += amount (saturating), then the count-up of Current.
    static bool Add(int32_t amount, const engine::StoreWrites& alsoStore = {});
    // false, changing nothing, when the balance is below `amount`; otherwise spends it (a
    // balance equal to the price goes to 0) and starts the count-up of Current.
    static bool TryRemove(int32_t amount, const engine::StoreWrites& alsoStore = {});
    // balance += amount at once; with a Current label, amount / 10 icons (1 to 30) fly from
    // around `position` to it, and the first arrival starts the count-up of the label that is
    // Current by then.
    static bool AddFlying(int32_t amount, engine::Vector3 position, const engine::StoreWrites& alsoStore = {});
    // Pays the diamonds won when the game last ended before their payout was shown
    // (DataManager::PendingDiamond), with a count-up; called once a run, when start-up ends.
    static void PayPending();

    // Counts the text from the number it shows to the balance in 0.5 s. A text that is not a
    // whole number counts from 0. A count-up started while another runs does not stop it;
    // the one started last ends last and leaves the final text.
    void UpdateDiamond();

    void OnEnable() override;
    void Update() override;

private:
    // Commits balance + delta clamped to the 32-bit range (logging when it clamps) with
    // `alsoStore`; false when the commit failed.
    static bool ChangeBalance(int64_t delta, const engine::StoreWrites& alsoStore);
    static void UpdateCurrent();
    void FlyIcons(int32_t amount, engine::Vector3 position);

    bool cheats_ = false; // the settings' "cheats", read when the label is enabled
    static inline engine::Handle<DiamondLabel> current_;
};

} // namespace game
