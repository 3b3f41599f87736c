/*
 * Reads and writes the game's progress values in the key-value store, repairing or replacing what
 * cannot be used. Set functions write at once, while Stage functions only add to a commit that the
 * caller must commit. Both item loads share LoadCurrent, and both times share ReadDateTime,
 * StageDateTime and DueNow, so their fallbacks and log messages agree.
 */
#include "game/progress/DataManager.h"

#include "game/common/DateTimeText.h"
#include "game/common/WallClock.h"

#include "engine/core/Log.h"
#include "engine/core/Service.h"
#include "engine/store/KeyValueStore.h"

#include <algorithm>
#include <climits>
#include <optional>
#include <string>

namespace game {
namespace {

const WallClock& Clock() { return engine::Service<WallClock>::Get(); }

// The stored date-time under `key`, or nullopt when absent or unreadable.
std::optional<DateTime> ReadDateTime(std::string_view key) {
    engine::KeyValueStore& store = engine::Store();
    // A missing key is normal on a new installation and gives no warning; only unreadable text
    // does.
    if (!store.HasKey(key)) return std::nullopt;
    const std::string text = store.GetString(key);
    std::optional<DateTime> time = DateTimeText::Decode(text);
    if (!time) engine::Log::Warning("progress: {} holds \"{}\", not a date-time; using the default", key, text);
    return time;
}

// The item named by the stored text, else the default one.
template <typename Item>
Item LoadCurrent(std::string_view key, std::string_view what) {
    const std::string name = engine::Store().GetString(key, DataManager::DefaultItemName);
    // The default name skips this block, so a failing default is not tried twice.
    if (name != DataManager::DefaultItemName) {
        // Asked before Load, which logs a missing character asset itself; a name without an asset
        // then gives just the warning below.
        if (Item::Exists(name))
            if (std::optional<Item> item = Item::Load(name)) return std::move(*item);
        engine::Log::Warning("progress: {} \"{}\" stored under {} cannot be loaded; wearing \"{}\"", what, name, key,
                             DataManager::DefaultItemName);
    }
    if (std::optional<Item> item = Item::Load(DataManager::DefaultItemName)) return std::move(*item);
    engine::Log::Error("progress: the default {} cannot be loaded", what);
    // The empty item still carries the default name, so storing it again leaves a name that can
    // load once the asset is back.
    Item none;
    none.name = std::string(DataManager::DefaultItemName);
    return none;
}

bool StageDateTime(engine::StoreWrites& commit, std::string_view key, DateTime time) {
    std::optional<std::string> text = DateTimeText::Encode(time);
    // Nothing has been added to the commit at this point, so a caller that gets false can still
    // drop or commit its other writes.
    if (!text) {
        engine::Log::Error("progress: cannot store {}: tick count {} has no UTC moment in years 1 to 9999", key,
                           time.Ticks());
        return false;
    }
    commit.SetString(key, *text);
    return true;
}

// A stored time further ahead than the longest wait the game sets, which only a clock set
// forward and back again leaves: `now` is stored instead, and returned.
DateTime DueNow(std::string_view key, DateTime stored, DateTime now, void (*store)(DateTime)) {
    engine::Log::Warning("progress: {} holds {}, further ahead than the game ever waits; the clock was changed, so it "
                         "is due now",
                         key, DateTimeText::FormatLocal(stored));
    // Storing the replacement stops the next read from finding the same far-off time and warning
    // again.
    store(now);
    return now;
}

// Runs `stage` on a commit of its own and commits it.
template <typename Stage>
void CommitAlone(Stage stage) {
    engine::StoreWrites commit;
    stage(commit);
    engine::Store().Commit(commit);
}

} // namespace

bool DataManager::Tutorial() { return engine::Store().GetInt(TutorialKey, 0) == 1; }
void DataManager::SetTutorial(bool played) { engine::Store().SetInt(TutorialKey, played ? 1 : 0); }

int32_t DataManager::Diamond() { return engine::Store().GetInt(DiamondKey, 0); }
void DataManager::SetDiamond(int32_t diamonds) { engine::Store().SetInt(DiamondKey, diamonds); }
void DataManager::StageDiamond(engine::StoreWrites& commit, int32_t diamonds) { commit.SetInt(DiamondKey, diamonds); }

int32_t DataManager::PendingDiamond() { return std::max(0, engine::Store().GetInt(PendingDiamondKey, 0)); }
void DataManager::StagePendingDiamond(engine::StoreWrites& commit, int32_t change) {
    // Added in 64 bits so that the sum cannot overflow before it is clamped: 30 pending with a
    // change of -50 gives -20, stored as 0. The sum starts from the stored amount, so a change
    // staged earlier in the same commit is not counted.
    const int64_t sum = int64_t{PendingDiamond()} + change;
    commit.SetInt(PendingDiamondKey, static_cast<int32_t>(std::clamp<int64_t>(sum, 0, INT32_MAX)));
}

int32_t DataManager::DailyRewardIndex() {
    const int32_t stored = engine::Store().GetInt(DailyRewardKey, 0);
    // The remainder takes the sign of the stored value, so the cycle is added before the second
    // one: -1 gives -1, then 6, and 6 stays; 9 gives 2, then 9, then 2.
    const int32_t day = (stored % DailyRewardDays + DailyRewardDays) % DailyRewardDays;
    if (day != stored)
        engine::Log::Warning("progress: {} holds {}, outside the cycle of {} days; day {} is used", DailyRewardKey,
                             stored, DailyRewardDays, day + 1);
    // The stored index is left as it is, so the warning returns on each read until a new index is
    // written.
    return day;
}
void DataManager::SetDailyRewardIndex(int32_t index) { engine::Store().SetInt(DailyRewardKey, index); }
void DataManager::StageDailyRewardIndex(engine::StoreWrites& commit, int32_t index) {
    commit.SetInt(DailyRewardKey, index);
}

DateTime DataManager::DailyRewardTime() {
    // The time of day is dropped, so rewards go by calendar day and not by 24-hour spans.
    const DateTime today = Clock().Now().Date();
    std::optional<DateTime> stored = ReadDateTime(DailyRewardTimeKey);
    if (!stored) return today;
    // Tomorrow itself is still valid. On the 10th a stored 11th is returned as it is, while a
    // stored 12th becomes the 10th.
    if (*stored > today.AddDays(1)) return DueNow(DailyRewardTimeKey, *stored, today, &SetDailyRewardTime);
    return *stored;
}
void DataManager::SetDailyRewardTime(DateTime time) {
    // The result of staging is not passed on: a time without a stored form is logged and the old
    // value stays.
    CommitAlone([time](engine::StoreWrites& commit) { StageDailyRewardTime(commit, time); });
}
bool DataManager::StageDailyRewardTime(engine::StoreWrites& commit, DateTime time) {
    return StageDateTime(commit, DailyRewardTimeKey, time);
}

DateTime DataManager::WheelTime() {
    // Read the stored time first: with nothing stored it is "now", which a clock read after it
    // must not be earlier than.
    std::optional<DateTime> stored = ReadDateTime(WheelTimeKey);
    const DateTime now = Clock().Now();
    if (!stored) return now;
    // With 14:00 stored and the clock at 11:00, the limit is 13:00, so the spin is due at 11:00.
    // At 12:00 the limit is 14:00 and the stored time stands.
    if (*stored > now.AddSeconds(WheelWaitSeconds)) return DueNow(WheelTimeKey, *stored, now, &SetWheelTime);
    return *stored;
}
void DataManager::SetWheelTime(DateTime time) {
    CommitAlone([time](engine::StoreWrites& commit) { StageWheelTime(commit, time); });
}
bool DataManager::StageWheelTime(engine::StoreWrites& commit, DateTime time) {
    return StageDateTime(commit, WheelTimeKey, time);
}

CharacterItem DataManager::LoadCurrentCharacter() {
    return LoadCurrent<CharacterItem>(CurrentCharacterKey, "character");
}
void DataManager::SetCurrentCharacter(const CharacterItem& item) {
    // Only the asset name is kept; the other fields are loaded from the asset again on the next
    // read.
    engine::Store().SetString(CurrentCharacterKey, item.name);
}
void DataManager::StageCurrentCharacter(engine::StoreWrites& commit, const CharacterItem& item) {
    commit.SetString(CurrentCharacterKey, item.name);
}

WeaponItem DataManager::LoadCurrentWeapon() { return LoadCurrent<WeaponItem>(CurrentWeaponKey, "weapon"); }
void DataManager::SetCurrentWeapon(const WeaponItem& item) { engine::Store().SetString(CurrentWeaponKey, item.name); }
void DataManager::StageCurrentWeapon(engine::StoreWrites& commit, const WeaponItem& item) {
    commit.SetString(CurrentWeaponKey, item.name);
}

} // namespace game
