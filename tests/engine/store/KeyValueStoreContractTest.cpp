// The contract every key-value store keeps, run against the in-memory store and the SQLite
// store on a real file.
#include "engine/store/MemoryStore.h"
#include "engine/store/SqliteStore.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>

namespace engine {
namespace {

struct MemoryStoreMaker {
    std::unique_ptr<KeyValueStore> Make() { return std::make_unique<MemoryStore>(); }
};

struct SqliteStoreMaker {
    // Owned by the maker, so the folder lasts as long as the fixture that holds the maker.
    test::TempDir dir;
    std::unique_ptr<KeyValueStore> Make() { return std::make_unique<SqliteStore>(SqliteStore::PathIn(dir.Path())); }
};

// Runs each contract test once per maker type. A store kind joins the contract by getting a maker
// with a Make() and a place in the type list.
template <typename Maker>
class KeyValueStoreContract : public ::testing::Test {
protected:
    Maker maker;
    // Declared after the maker because it is built from it. It is also destroyed first, which
    // closes a store on disk while its folder is still held.
    std::unique_ptr<KeyValueStore> store = maker.Make();
};

using Stores = ::testing::Types<MemoryStoreMaker, SqliteStoreMaker>;
TYPED_TEST_SUITE(KeyValueStoreContract, Stores);

TYPED_TEST(KeyValueStoreContract, IntegersReadBackAndReadAsDefaultTexts) {
    // The explicit this-> is needed because the fixture is a dependent base class, whose members
    // are not found by plain name.
    KeyValueStore& store = *this->store;
    // Zero and the two ends of the 32-bit range are included so that no value can double as a mark
    // for an absent key or be cut on the way through storage.
    for (int32_t value : {0, 1, -1, 250, INT32_MIN, INT32_MAX}) {
        store.SetInt("DiamondKey", value);
        EXPECT_TRUE(store.HasKey("DiamondKey"));
        EXPECT_EQ(store.GetInt("DiamondKey", 7), value);
        // An integer is not turned into text: the caller's fallback comes back although the key
        // exists.
        EXPECT_EQ(store.GetString("DiamondKey", "fallback"), "fallback");
    }
}

TYPED_TEST(KeyValueStoreContract, TextsReadBackAndReadAsDefaultIntegers) {
    KeyValueStore& store = *this->store;
    // "12" must stay a text: a stored text is never read as a number.
    for (std::string value : {std::string(), std::string("default"), std::string("12"), std::string("-5"),
                              std::string("ключ 🎵 \t\n"), std::string(100'000, 'x')}) {
        store.SetString("Current_Character", value);
        EXPECT_TRUE(store.HasKey("Current_Character"));
        // The empty string must come back as itself and not as the fallback, since an empty text
        // is a stored value. The longest case checks that 100,000 bytes are not truncated.
        EXPECT_EQ(store.GetString("Current_Character", "fallback"), value);
        EXPECT_EQ(store.GetInt("Current_Character", 7), 7);
    }
}

TYPED_TEST(KeyValueStoreContract, AbsentKeysReadAsTheDefault) {
    KeyValueStore& store = *this->store;
    // HasKey is asked before and after the reads, so a store that saved the defaults it handed out
    // would be caught.
    EXPECT_FALSE(store.HasKey("ScoreKey_Song"));
    EXPECT_EQ(store.GetInt("ScoreKey_Song"), 0);
    EXPECT_EQ(store.GetInt("ScoreKey_Song", -3), -3);
    EXPECT_EQ(store.GetString("ScoreKey_Song"), "");
    EXPECT_EQ(store.GetString("ScoreKey_Song", "0"), "0");
    // Reading creates nothing.
    EXPECT_FALSE(store.HasKey("ScoreKey_Song"));
    EXPECT_TRUE(store.Entries().empty());
}

TYPED_TEST(KeyValueStoreContract, AWriteReplacesTheKindToo) {
    KeyValueStore& store = *this->store;
    store.SetInt("rainbowTime", 5);
    // The same key goes from integer to text and back. After each write only the newest kind may
    // answer, and the other getter must return its default, with no trace of the earlier 5.
    store.SetString("rainbowTime", "1700000000");
    EXPECT_EQ(store.GetInt("rainbowTime", -1), -1);
    EXPECT_EQ(store.GetString("rainbowTime"), "1700000000");
    store.SetInt("rainbowTime", 6);
    EXPECT_EQ(store.GetInt("rainbowTime", -1), 6);
    EXPECT_EQ(store.GetString("rainbowTime", "none"), "none");
}

TYPED_TEST(KeyValueStoreContract, AnEmptyViewIsStoredAsAnEmptyText) {
    KeyValueStore& store = *this->store;
    // A default-made view has a null data pointer as well as no length. SQLite binds a null text
    // pointer as SQL NULL, so a store must not pass it on unchanged.
    store.SetString("NewHotData", std::string_view{});
    EXPECT_TRUE(store.HasKey("NewHotData"));
    EXPECT_EQ(store.GetString("NewHotData", "fallback"), "");
}

// Keys holding quotes, SQL text, a parameter marker, non-ASCII letters or outer spaces must be
// treated as plain data. Each key gets its own index as the value, so two keys that were mixed up
// would show a wrong number.
TYPED_TEST(KeyValueStoreContract, KeysAreStoredAsThemselves) {
    KeyValueStore& store = *this->store;
    const std::vector<std::string> keys = {
        "",
        "it's",
        "\"quoted\"",
        "'; DROP TABLE entries; --",
        "x' OR '1'='1",
        "?1",
        "ScoreKey_Ünïcödé 曲 🎵",
        "trailing space ",
    };
    for (size_t i = 0; i < keys.size(); ++i) store.SetInt(keys[i], static_cast<int32_t>(i));
    // A prefix of one of the keys above, there to show that lookups match whole keys.
    store.SetString("ScoreKey_", "a near miss of a real key");

    for (size_t i = 0; i < keys.size(); ++i) EXPECT_EQ(store.GetInt(keys[i], -1), static_cast<int32_t>(i)) << keys[i];
    // Neither a trimmed key nor one cut off at its quote may be found.
    EXPECT_FALSE(store.HasKey("trailing space"));
    EXPECT_FALSE(store.HasKey("it"));
    // Eight listed keys and the near miss make nine entries; fewer would mean that two keys were
    // merged, more that one was split.
    EXPECT_EQ(store.Entries().size(), keys.size() + 1);
}

// The order is that of the UTF-8 bytes, not of any language: B is 0x42, a is 0x61, b is 0x62 and é
// begins with 0xC3, so the capital comes first and the accented letter last.
TYPED_TEST(KeyValueStoreContract, EntriesListEveryKeyInByteOrderWithItsKind) {
    KeyValueStore& store = *this->store;
    store.SetString("b", "two");
    store.SetInt("a", 1);
    store.SetInt("B", -2);
    store.SetString("é", "");
    std::vector<KeyValueStore::Entry> entries = store.Entries();
    // Fatal, because the checks below index the list up to 3.
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[0].key, "B");
    EXPECT_TRUE(entries[0].isInt);
    EXPECT_EQ(entries[0].intValue, -2);
    EXPECT_EQ(entries[1].key, "a");
    EXPECT_EQ(entries[1].intValue, 1);
    EXPECT_EQ(entries[2].key, "b");
    EXPECT_FALSE(entries[2].isInt);
    EXPECT_EQ(entries[2].textValue, "two");
    EXPECT_EQ(entries[3].key, "é");
    EXPECT_FALSE(entries[3].isInt);
    EXPECT_EQ(entries[3].textValue, "");
}

TYPED_TEST(KeyValueStoreContract, ACommitKeepsEveryWriteWithItsKindAndTheLastWriteOfAKeyWins) {
    KeyValueStore& store = *this->store;
    store.SetInt("DiamondKey", 500);
    // The batch also replaces a value that was already stored, 500 by 350, and writes one key
    // twice, where the later "surfer" must win over "ninja".
    EXPECT_TRUE(store.Commit(StoreWrites()
                                 .SetInt("DiamondKey", 350)
                                 .SetInt("UnlockCharacterKey_surfer", 1)
                                 .SetString("Current_Character", "ninja")
                                 .SetString("Current_Character", "surfer")));
    EXPECT_EQ(store.GetInt("DiamondKey"), 350);
    EXPECT_EQ(store.GetInt("UnlockCharacterKey_surfer"), 1);
    EXPECT_EQ(store.GetString("Current_Character"), "surfer");
    // With nothing to write a commit still reports success and leaves earlier values alone.
    EXPECT_TRUE(store.Commit(StoreWrites())) << "an empty commit";
    EXPECT_EQ(store.GetInt("DiamondKey"), 350);
}

TYPED_TEST(KeyValueStoreContract, GatheredWritesAreInvisibleUntilCommitted) {
    KeyValueStore& store = *this->store;
    StoreWrites writes;
    // The setters change only the gathered batch and return it for chaining; the store hears of
    // the values when the batch is handed to Commit.
    writes.SetInt("DiamondKey", 20).SetInt("DailyRewardKey", 1);
    EXPECT_FALSE(store.HasKey("DiamondKey"));
    EXPECT_FALSE(store.HasKey("DailyRewardKey"));
    EXPECT_TRUE(store.Commit(writes));
    EXPECT_EQ(store.GetInt("DailyRewardKey"), 1);
}

} // namespace
} // namespace engine
