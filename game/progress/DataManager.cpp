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
    if (name != DataManager::DefaultItemName) {
        if (Item::Exists(name))
            if (std::optional<Item> item = Item::Load(name)) return std::move(*item);
        engine::Log::Warning("progress: {} \"{}\" stored under {} cannot be loaded; wearing \"{}\"", what, name, key,
                             DataManager::DefaultItemName);
    }
    if (std::optional<Item> item = Item::Load(DataManager::DefaultItemName)) return std::move(*item);
    engine::Log::Error("progress: the default {} cannot be loaded", what);
    Item none;
    none.name = std::string(DataManager::DefaultItemName);
    return none;
}

bool StageDateTime(engine::StoreWrites& commit, std::string_view key, DateTime time) {
    std::optional<std::string> text = DateTimeText::Encode(time);
    if (!text) {
        engine::Log::Error("progress: cannot store {}: tick count {} has no UTC moment in years 1 to 9999", key,
                           time.Ticks());
        return false;
    }
    commit.SetString(key, *text);
    return true;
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
    const int64_t sum = int64_t{PendingDiamond()} + change;
    commit.SetInt(PendingDiamondKey, static_cast<int32_t>(std::clamp<int64_t>(sum, 0, INT32_MAX)));
}

int32_t DataManager::DailyRewardIndex() { return engine::Store().GetInt(DailyRewardKey, 0); }
void DataManager::SetDailyRewardIndex(int32_t index) { engine::Store().SetInt(DailyRewardKey, index); }
void DataManager::StageDailyRewardIndex(engine::StoreWrites& commit, int32_t index) { commit.SetInt(DailyRewardKey, index); }

DateTime DataManager::DailyRewardTime() {
    if (std::optional<DateTime> stored = ReadDateTime(DailyRewardTimeKey)) return *stored;
    return Clock().Now().Date();
}
void DataManager::SetDailyRewardTime(DateTime time) {
    CommitAlone([time](engine::StoreWrites& commit) { StageDailyRewardTime(commit, time); });
}
bool DataManager::StageDailyRewardTime(engine::StoreWrites& commit, DateTime time) {
    return StageDateTime(commit, DailyRewardTimeKey, time);
}

DateTime DataManager::WheelTime() {
    if (std::optional<DateTime> stored = ReadDateTime(WheelTimeKey)) return *stored;
    return Clock().Now();
}
void DataManager::SetWheelTime(DateTime time) {
    CommitAlone([time](engine::StoreWrites& commit) { StageWheelTime(commit, time); });
}
bool DataManager::StageWheelTime(engine::StoreWrites& commit, DateTime time) {
    return StageDateTime(commit, WheelTimeKey, time);
}

CharacterItem DataManager::LoadCurrentCharacter() { return LoadCurrent<CharacterItem>(CurrentCharacterKey, "character"); }
void DataManager::SetCurrentCharacter(const CharacterItem& item) { engine::Store().SetString(CurrentCharacterKey, item.name); }
void DataManager::StageCurrentCharacter(engine::StoreWrites& commit, const CharacterItem& item) {
    commit.SetString(CurrentCharacterKey, item.name);
}

WeaponItem DataManager::LoadCurrentWeapon() { return LoadCurrent<WeaponItem>(CurrentWeaponKey, "weapon"); }
void DataManager::SetCurrentWeapon(const WeaponItem& item) { engine::Store().SetString(CurrentWeaponKey, item.name); }
void DataManager::StageCurrentWeapon(engine::StoreWrites& commit, const WeaponItem& item) {
    commit.SetString(CurrentWeaponKey, item.name);
}

} // namespace game
