#pragma once
// The game-wide values of the key-value store (engine::Store()): the tutorial flag, the
// diamond balance and the diamonds won but not yet paid, the daily-reward and wheel times,
// and the character and weapon the hero wears. No state of its own: every read and write goes
// straight to the store; the Stage functions add a value's write to a commit of several
// (engine::StoreWrites) instead, for the actions that change several values at once. Flags are
// stored as 1 or 0 and read true only when the stored integer is exactly 1; date-times as
// DateTimeText. A stored date-time text that does not parse reads as the default, is
// reported with a warning naming its key, and is left in the store as it is. Defaults that
// depend on the time come from the WallClock service. Main thread only.

#include "game/common/DateTime.h"
#include "game/progress/CharacterItem.h"
#include "game/progress/WeaponItem.h"

#include "engine/store/StoreWrites.h"

#include <cstdint>
#include <string_view>

namespace game {

class DataManager {
public:
    static constexpr std::string_view TutorialKey = "TutorialKey";
    static constexpr std::string_view DiamondKey = "DiamondKey";
    static constexpr std::string_view DailyRewardKey = "DailyRewardKey";
    static constexpr std::string_view DailyRewardTimeKey = "DailyRewardTimeKey";
    static constexpr std::string_view WheelTimeKey = "WheelTimeKey";
    static constexpr std::string_view PendingDiamondKey = "PendingDiamondKey";
    static constexpr std::string_view CurrentCharacterKey = "Current_Character";
    static constexpr std::string_view CurrentWeaponKey = "Current_Weapon";
    static constexpr std::string_view DefaultItemName = "default";
    // The calendar's cycle of days, and the wait between two free wheel spins.
    static constexpr int32_t DailyRewardDays = 7;
    static constexpr int64_t WheelWaitSeconds = 2 * 60 * 60;

    // The first-run tutorial chart has been started.
    static bool Tutorial();
    static void SetTutorial(bool played);

    // Diamond balance; stored unchanged (the wallet keeps it from going below 0).
    static int32_t Diamond();
    static void SetDiamond(int32_t diamonds);
    static void StageDiamond(engine::StoreWrites& commit, int32_t diamonds);

    // Diamonds won whose payout the player has not been shown yet (the prize of a wheel that
    // turns for a watched ad, the reward of a won level not yet claimed), kept so that a game
    // that ends meanwhile pays them at its next start; 0 when absent, never below 0.
    static int32_t PendingDiamond();
    // Adds `change` to the pending diamonds (a negative change pays them out), holding the sum
    // at 0 and at the 32-bit limit.
    static void StagePendingDiamond(engine::StoreWrites& commit, int32_t change);

    // Index 0 to 6 of the next daily-reward slot; stored unchanged. A stored index outside
    // the cycle (edited or damaged) is taken modulo 7, with a warning.
    static int32_t DailyRewardIndex();
    static void SetDailyRewardIndex(int32_t index);
    static void StageDailyRewardIndex(engine::StoreWrites& commit, int32_t index);

    // The local day from which the next daily reward can be claimed; today at local
    // midnight when nothing is stored. A claim stores tomorrow, so a day later than that can
    // only come from a clock set forward and back again: it reads as today (due now), is
    // logged, and today is stored in its place so that it is told once. The same for a wheel
    // time more than WheelWaitSeconds ahead, which reads (and is stored) as now.
    static DateTime DailyRewardTime();
    static void SetDailyRewardTime(DateTime time);
    // False, staging nothing, when the date-time has no stored form (no UTC moment in years 1
    // to 9999); logged. The same for the wheel time.
    static bool StageDailyRewardTime(engine::StoreWrites& commit, DateTime time);

    // The local moment from which the next free wheel spin is allowed; now when nothing is
    // stored.
    static DateTime WheelTime();
    static void SetWheelTime(DateTime time);
    static bool StageWheelTime(engine::StoreWrites& commit, DateTime time);

    // The chosen character and weapon, loaded anew on every call from the asset named by the
    // stored text ("default" when nothing is stored). A stored name that names no asset (or a
    // malformed one) is reported with a warning and the "default" asset is worn instead; if
    // that cannot load either, the item has no model (logged). Storing keeps the asset name.
    static CharacterItem LoadCurrentCharacter();
    static void SetCurrentCharacter(const CharacterItem& item);
    static void StageCurrentCharacter(engine::StoreWrites& commit, const CharacterItem& item);
    static WeaponItem LoadCurrentWeapon();
    static void SetCurrentWeapon(const WeaponItem& item);
    static void StageCurrentWeapon(engine::StoreWrites& commit, const WeaponItem& item);
};

} // namespace game
