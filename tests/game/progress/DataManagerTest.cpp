/*
 * Tests the saved progress values: what is read on a fresh install, the form each value takes in
 * the store, and what happens to stored data that cannot be read. DataManager's functions are
 * static and find the store and the clock through services, so the fixture puts a store in memory
 * and a fixed clock in their place. Tests then work from both sides, writing through one and
 * reading through the other.
 */
#include "game/progress/DataManager.h"

#include "game/common/DateTimeText.h"
#include "game/common/FixedWallClock.h"

#include "../common/DateTimePrint.h"
#include "../common/TimeZoneScope.h"

#include "engine/core/Log.h"
#include "engine/core/Service.h"
#include "engine/store/KeyValueStore.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <variant>

namespace game {
namespace {

// The store's contract in a few lines: integers and texts under keys, defaults for absent
// keys and for keys holding the other kind.
class FakeStore final : public engine::KeyValueStore {
public:
    bool HasKey(std::string_view key) override { return values_.contains(std::string(key)); }
    int32_t GetInt(std::string_view key, int32_t defaultValue) override {
        auto it = values_.find(std::string(key));
        // The kind is checked before std::get, which would throw on the other alternative. A key
        // of the wrong kind thus reads like an absent one.
        if (it == values_.end() || !std::holds_alternative<int32_t>(it->second)) return defaultValue;
        return std::get<int32_t>(it->second);
    }
    std::string GetString(std::string_view key, std::string_view defaultValue) override {
        auto it = values_.find(std::string(key));
        if (it == values_.end() || !std::holds_alternative<std::string>(it->second)) return std::string(defaultValue);
        return std::get<std::string>(it->second);
    }
    bool Commit(const engine::StoreWrites& writes) override {
        // Overwrites whatever the key held, even a value of the other kind, so a key can change
        // from text to integer.
        for (const engine::StoreWrites::Write& write : writes.List()) values_[write.key] = write.value;
        return true;
    }
    std::vector<Entry> Entries() override { return {}; }

private:
    std::map<std::string, std::variant<int32_t, std::string>> values_;
};

// The order of the members matters. The time zone is set before the clock is given a local time,
// and each service scope comes after the object it refers to, so it is destroyed before that
// object.
class DataManagerTest : public ::testing::Test {
protected:
    DataManagerTest() { clock_.SetLocal(DateTime::FromParts(2026, 3, 10, 15, 20, 30)); }

    TimeZoneScope zone_{kBerlin};
    FakeStore store_;
    engine::ServiceScope<engine::KeyValueStore> storeScope_{store_};
    FixedWallClock clock_;
    engine::ServiceScope<WallClock> clockScope_{clock_};
};

TEST_F(DataManagerTest, FreshInstallReadsTheDefaults) {
    EXPECT_FALSE(DataManager::Tutorial());
    EXPECT_EQ(DataManager::Diamond(), 0);
    EXPECT_EQ(DataManager::DailyRewardIndex(), 0);
    // The two defaults differ: the daily reward falls back to midnight of the current day, the
    // wheel to the current moment.
    EXPECT_EQ(DataManager::DailyRewardTime(), DateTime::FromParts(2026, 3, 10));
    EXPECT_EQ(DataManager::WheelTime(), DateTime::FromParts(2026, 3, 10, 15, 20, 30));

    // "Now" is read when asked, not remembered.
    clock_.AdvanceSeconds(86'400);
    EXPECT_EQ(DataManager::DailyRewardTime(), DateTime::FromParts(2026, 3, 11));
    EXPECT_EQ(DataManager::WheelTime(), DateTime::FromParts(2026, 3, 11, 15, 20, 30));
}

TEST_F(DataManagerTest, TutorialReadsTrueOnlyForExactlyOne) {
    struct Case {
        int32_t stored;
        bool played;
    };
    for (Case c : {Case{1, true}, Case{0, false}, Case{2, false}, Case{-1, false}}) {
        store_.SetInt("TutorialKey", c.stored);
        EXPECT_EQ(DataManager::Tutorial(), c.played) << c.stored;
    }
    // The text "1" is not the integer 1. It reads as a key of the wrong kind and so gives the
    // default, false.
    store_.SetString("TutorialKey", "1");
    EXPECT_FALSE(DataManager::Tutorial());
}

TEST_F(DataManagerTest, TutorialIsWrittenAsOneOrZero) {
    DataManager::SetTutorial(true);
    // The default of -7 is neither of the values written, so a key that was never stored could not
    // pass for a stored 0 or 1.
    EXPECT_EQ(store_.GetInt("TutorialKey", -7), 1);
    DataManager::SetTutorial(false);
    EXPECT_EQ(store_.GetInt("TutorialKey", -7), 0);
}

TEST_F(DataManagerTest, CountersAreStoredUnchanged) {
    // A negative count must come back as it is: neither the write nor the read clamps it to zero.
    DataManager::SetDiamond(-5);
    EXPECT_EQ(store_.GetInt("DiamondKey", 0), -5);
    EXPECT_EQ(DataManager::Diamond(), -5);
    DataManager::SetDailyRewardIndex(6);
    EXPECT_EQ(store_.GetInt("DailyRewardKey", 0), 6);
    EXPECT_EQ(DataManager::DailyRewardIndex(), 6);
}

TEST_F(DataManagerTest, DateTimesAreStoredAsNegativeTextAndReadBack) {
    const DateTime claimDay = DateTime::FromParts(2026, 3, 11);
    const DateTime nextSpin = DateTime::FromParts(2026, 3, 10, 17, 20, 30);
    DataManager::SetDailyRewardTime(claimDay);
    DataManager::SetWheelTime(nextSpin);

    const std::string rewardText = store_.GetString("DailyRewardTimeKey", "");
    const std::string wheelText = store_.GetString("WheelTimeKey", "");
    // Compares with the encoder's own output, so the stored text is tied to DateTimeText and not
    // to a second copy of the format.
    EXPECT_EQ(rewardText, DateTimeText::Encode(claimDay));
    EXPECT_EQ(wheelText, DateTimeText::Encode(nextSpin));
    EXPECT_EQ(rewardText.front(), '-');
    EXPECT_EQ(wheelText.front(), '-');

    EXPECT_EQ(DataManager::DailyRewardTime(), claimDay);
    EXPECT_EQ(DataManager::WheelTime(), nextSpin);
}

TEST_F(DataManagerTest, StoredTimeReadsAsTheSameMomentAfterTheDeviceChangesZone) {
    DataManager::SetWheelTime(DateTime::FromParts(2026, 3, 10, 17, 0, 0)); // 16:00 UTC in Berlin winter time
    // New York is already on summer time, four hours behind UTC, while Berlin is still one hour
    // ahead. The same moment therefore reads five hours earlier, 12:00 for 17:00.
    zone_.Set(kNewYork);
    EXPECT_EQ(DataManager::WheelTime(), DateTime::FromParts(2026, 3, 10, 12, 0, 0)); // already EDT
}

// A failed read must not repair or delete anything: the caller gets the default, the log names the
// key, and the stored value stays as it was.
TEST_F(DataManagerTest, UnreadableStoredTimeReadsAsDefaultWarnsAndStaysStored) {
    struct Case {
        std::string_view key;
        DateTime (*read)();
        DateTime expected;
    };
    const Case cases[] = {
        {"DailyRewardTimeKey", &DataManager::DailyRewardTime, DateTime::FromParts(2026, 3, 10)},
        {"WheelTimeKey", &DataManager::WheelTime, DateTime::FromParts(2026, 3, 10, 15, 20, 30)},
    };
    for (const Case& c : cases) {
        for (const char* text : {"yesterday", "", "-1"}) {
            store_.SetString(c.key, text);
            // Opened after the write and anew for each text, so the warning has to come from this
            // read.
            engine::LogCapture log;
            EXPECT_EQ(c.read(), c.expected) << c.key << " " << text;
            EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "progress: ")) << c.key;
            EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, c.key)) << c.key;
            // The default given here matches none of the texts, so a removed key would show up
            // even in the case of the empty text.
            EXPECT_EQ(store_.GetString(c.key, "<gone>"), text);
        }
        // A key holding an integer has no date-time text either.
        store_.SetInt(c.key, 5);
        engine::LogCapture log;
        EXPECT_EQ(c.read(), c.expected) << c.key;
        EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, c.key));
        EXPECT_EQ(store_.GetInt(c.key, 0), 5);
    }
}

TEST_F(DataManagerTest, TimeWithoutAUtcMomentIsNotStored) {
    zone_.Set(kTokyo);
    engine::LogCapture log;
    // Tokyo is ahead of UTC, so the conversion has to subtract hours, and a DateTime of 0 has none
    // to give. The write is refused with an error and the key stays absent.
    DataManager::SetWheelTime(DateTime(0));
    EXPECT_FALSE(store_.HasKey("WheelTimeKey"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "progress: cannot store WheelTimeKey"));
}

} // namespace
} // namespace game
