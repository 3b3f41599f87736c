/*
 * Checks how a song table fills its "New Hot" mod: twenty songs are drawn and stored with the day,
 * restored from the store while that day has not passed, and drawn again on a later day or when
 * the stored names no longer fit. The fixture puts an in-memory store and a fixed clock behind the
 * global services, so a test sets the day and stored text, calls Start() and compares names, store
 * and log. Start() builds a new table on every call, so only the store carries a list over. The
 * last test loads JSON files.
 */
#include "game/catalogue/SongTable.h"

#include "game/common/DateTimeText.h"
#include "game/common/FixedWallClock.h"

#include "DownloadFixture.h"

#include "engine/assets/ResourceRoots.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/store/MemoryStore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace game::test {
namespace {

using engine::LogCapture;
using engine::LogLevel;

// Without a display name the title is derived from the name, so "a3" gets the title "A3". The
// record is const and held by a shared pointer, so one song can stand in several mods.
SongRef MakeSong(const std::string& name, const std::string& display = "") {
    Song song;
    song.SetName(name);
    song.nameJson = name;
    song.nameSong = display.empty() ? Song::CapitalizeFirstLetter(name) : display;
    return std::make_shared<const Song>(std::move(song));
}

std::vector<std::string> Names(const std::vector<SongRef>& songs) {
    std::vector<std::string> names;
    for (const SongRef& song : songs) names.push_back(song->Name());
    return names;
}

// Goes through the table's own writer, so comparing with StoredNames() checks the names and their
// order without a second copy of the format here.
std::string StoredList(const std::vector<std::string>& names) { return SongTable::DataNewHot{names}.ToJson(); }

// 23 songs can stand in "New Hot": ten in each of the first two packs and three in the last.
// The tutorial stands in a pack but is never drawn. ShareA3 makes "a3" of the first pack stand
// in the last pack too, in place of "c2".
class SongTableTest : public ::testing::Test {
protected:
    SongTableTest() {
        for (int i = 0; i < 10; ++i) {
            starter_.push_back(MakeSong("a" + std::to_string(i)));
            neon_.push_back(MakeSong("b" + std::to_string(i)));
        }
        // Ends up at neon_[10], after the ten "b" songs; the test with a small catalogue relies on
        // that index.
        neon_.push_back(MakeSong("tutorial", "Tutorial"));
        lounge_ = {MakeSong("c0"), MakeSong("c1"), MakeSong("c2")};
        // An afternoon time, so a stored day at midnight can be told apart from the current time.
        clock_.SetLocal(DateTime::FromParts(2024, 5, 3, 15, 30));
        engine::Random::Seed(1);
    }

    // Copies the pointer, not the record, so both mods hold the very same song. The count stays at
    // 23 entries but falls to 22 different songs. Call it before FreshTable(), which copies the
    // three lists.
    void ShareA3() { lounge_[2] = starter_[3]; }

    SongTable FreshTable() const {
        SongTable table;
        // "New Hot" must stay at index 1, where Start() reads the result. Its placeholder shows
        // that the old content is replaced and is not itself a source of candidates.
        table.mod = {
            {"Starter", starter_}, {"New Hot", {MakeSong("placeholder")}}, {"Neon", neon_}, {"Lounge", lounge_}};
        return table;
    }
    // The "New Hot" list a fresh table gets at a start.
    std::vector<std::string> Start() {
        // Nothing of an earlier table survives here, so an equal list on a second call must come
        // from the store or from the same random sequence. Tests that expect a restore therefore
        // reseed first.
        SongTable table = FreshTable();
        table.InitNewHot();
        return Names(table.mod[1].songs);
    }
    static std::string StoredDay() { return engine::Store().GetString(SongTable::IsNewDayKey); }
    static std::string StoredNames() { return engine::Store().GetString(SongTable::NewHotDataKey); }
    // The text is computed and not written out, because encoding converts local time to UTC and so
    // depends on the zone of the machine.
    static std::string Day(int year, int month, int day) {
        return *DateTimeText::Encode(DateTime::FromParts(year, month, day));
    }

    // Twenty names of songs that stand once in the catalogue, even when "a3" is shared.
    static std::vector<std::string> TwentyNames() {
        std::vector<std::string> names;
        for (int i = 0; i < 10; ++i) names.push_back("b" + std::to_string(i));
        // Puts "c0" where "a3" would stand, at index 10 + 3 = 13. It also leaves out "c2", which
        // ShareA3() removes from the catalogue.
        for (int i = 0; i < 10; ++i) names.push_back(i == 3 ? "c0" : "a" + std::to_string(i));
        return names;
    }

    std::vector<SongRef> starter_, neon_, lounge_;
    // Each service is declared before the scope that refers to it, so it is built first and
    // destroyed last.
    engine::MemoryStore store_;
    engine::ServiceScope<engine::KeyValueStore> storeScope_{store_};
    FixedWallClock clock_;
    engine::ServiceScope<WallClock> clockScope_{clock_};
};

TEST_F(SongTableTest, FirstStartDrawsTwentySongsAndStoresTheDayAndTheList) {
    // The case depends on an empty store: a day left there could lead to a restore instead of a
    // draw.
    ASSERT_FALSE(store_.HasKey("IsNewDay"));
    std::vector<std::string> drawn = Start();
    ASSERT_EQ(drawn.size(), 20u);
    EXPECT_EQ(StoredDay(), Day(2024, 5, 3)) << "today at local midnight";
    EXPECT_EQ(StoredNames(), StoredList(drawn));
    EXPECT_EQ(StoredNames().find(' '), std::string::npos) << "written without white space";
    EXPECT_EQ(std::count(drawn.begin(), drawn.end(), "tutorial"), 0);
    EXPECT_EQ(std::count(drawn.begin(), drawn.end(), "placeholder"), 0);
}

TEST_F(SongTableTest, DrawsKeepRepeatsOfASongInTwoModsAndNeverOtherRepeats) {
    ShareA3();
    bool drewTwice = false;
    // One draw takes 20 of the 23 entries and can miss one of the two "a3" entries, so a single
    // seed would not prove that both are candidates. The upper limit is checked for all forty
    // seeds, the double only once.
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        engine::Random::Seed(seed);
        std::vector<std::string> drawn = Names(FreshTable().GetRandomSong());
        ASSERT_EQ(drawn.size(), 20u);
        std::map<std::string, int> counts;
        for (const std::string& name : drawn) ++counts[name];
        for (const auto& [name, count] : counts) {
            EXPECT_NE(name, "tutorial");
            EXPECT_NE(name, "placeholder");
            EXPECT_LE(count, name == "a3" ? 2 : 1) << name;
        }
        drewTwice = drewTwice || counts["a3"] == 2;
    }
    EXPECT_TRUE(drewTwice) << "both entries of a song in two mods are candidates";
}

TEST_F(SongTableTest, SameDayRestoresTheSameSongsInTheSameOrder) {
    std::vector<std::string> first = Start();
    std::string stored = StoredNames();
    // The last second of the stored day still counts as that day.
    clock_.SetLocal(DateTime::FromParts(2024, 5, 3, 23, 59, 59));
    // Another seed makes a new draw very likely to differ, so equal lists point to a restore.
    engine::Random::Seed(777);
    LogCapture log;
    EXPECT_EQ(Start(), first);
    EXPECT_FALSE(log.Contains("songs drawn"));
    EXPECT_EQ(StoredDay(), Day(2024, 5, 3));
    EXPECT_EQ(StoredNames(), stored);
}

TEST_F(SongTableTest, ALaterDayDrawsANewList) {
    std::vector<std::string> first = Start();
    // Only eight and a half hours after the first start, but past local midnight: the calendar day
    // decides, not 24 elapsed hours.
    clock_.SetLocal(DateTime::FromParts(2024, 5, 4, 0, 0, 1));
    engine::Random::Seed(777);
    LogCapture log;
    std::vector<std::string> second = Start();
    EXPECT_EQ(log.Count("New Hot: 20 songs drawn"), 1);
    EXPECT_NE(second, first);
    EXPECT_EQ(StoredDay(), Day(2024, 5, 4));
    EXPECT_EQ(StoredNames(), StoredList(second));
}

TEST_F(SongTableTest, AClockMovedBackKeepsTheListUntilTheStoredDay) {
    std::vector<std::string> first = Start();
    // Two days before the stored day. The list stays and the stored day is not moved back to May
    // 1; otherwise the next step, on May 3, would count as a later day and draw again.
    clock_.SetLocal(DateTime::FromParts(2024, 5, 1, 12, 0));
    engine::Random::Seed(5);
    EXPECT_EQ(Start(), first);
    EXPECT_EQ(StoredDay(), Day(2024, 5, 3));
    clock_.SetLocal(DateTime::FromParts(2024, 5, 3, 8, 0));
    EXPECT_EQ(Start(), first);
    clock_.SetLocal(DateTime::FromParts(2024, 5, 4, 8, 0));
    EXPECT_NE(Start(), first);
}

TEST_F(SongTableTest, AStoredListThatNoLongerMatchesTwentySongsIsDrawnAgain) {
    // Needed before any list is judged, since the cases count catalogue entries and not names: a
    // stored "a3" matches two of them.
    ShareA3();
    std::vector<std::string> twenty = TwentyNames();
    std::vector<std::string> a3Once = twenty; // "a3" stored once: its two entries make 21
    // Replaces "c0". The other 19 names match one entry each and "a3" matches two, which gives 21.
    a3Once[13] = "a3";
    std::vector<std::string> a3Twice = a3Once; // without "b0": 19 names that match 20 entries
    a3Twice.erase(a3Twice.begin());
    std::vector<std::string> renamed = twenty;
    renamed[0] = "b0-old-name";
    // Both entries of "a3" share one stored position, so they come out side by side: "a2", "a3",
    // "a3", "a4".
    std::vector<std::string> restoredTwice; // the gathered order of a3Twice: by stored position
    for (const std::string& name : a3Twice) {
        restoredTwice.push_back(name);
        if (name == "a3") restoredTwice.push_back(name);
    }
    struct Case {
        const char* name;
        std::optional<std::string> stored;
        std::optional<std::vector<std::string>> kept; // none: a new draw
    };
    const Case cases[] = {
        {"the list drawn for these songs", StoredList(twenty), twenty},
        {"a song of two mods stored once matches 21", StoredList(a3Once), std::nullopt},
        {"a song of two mods stored for both entries matches 20", StoredList(a3Twice), restoredTwice},
        {"a renamed song matches 19", StoredList(renamed), std::nullopt},
        {"a list that is not JSON", std::string("songName: a0"), std::nullopt},
        {"no stored list", std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new store for each case hides the fixture's store while the scope lives, so a list
        // stored by one case cannot reach the next.
        engine::MemoryStore store;
        engine::ServiceScope<engine::KeyValueStore> scope(store);
        // The stored day is today, so the date alone would keep the list and the outcome rests on
        // the stored names.
        store.SetString("IsNewDay", Day(2024, 5, 3));
        if (c.stored) store.SetString("NewHotData", *c.stored);
        LogCapture log;
        std::vector<std::string> list = Start();
        if (c.kept) {
            EXPECT_EQ(list, *c.kept);
            EXPECT_FALSE(log.Contains("songs drawn"));
        } else {
            EXPECT_EQ(log.Count("New Hot: 20 songs drawn"), 1);
            EXPECT_EQ(StoredNames(), StoredList(list));
        }
        EXPECT_EQ(StoredDay(), Day(2024, 5, 3));
    }
}

TEST_F(SongTableTest, AStoredDayThatDoesNotParseDrawsANewList) {
    store_.SetString("IsNewDay", "yesterday");
    // The list itself would be accepted, so the new draw can only come from the unreadable day.
    store_.SetString("NewHotData", StoredList(TwentyNames()));
    LogCapture log;
    Start();
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "\"IsNewDay\" holds no date-time"));
    EXPECT_EQ(StoredDay(), Day(2024, 5, 3));
}

TEST_F(SongTableTest, WithFewerThanTwentyCandidatesAllAreDrawnAndTheListIsKept) {
    SongTable small;
    // Three songs of the first mod and one of the third are candidates; neon_[10] is the tutorial,
    // which leaves four.
    small.mod = {
        {"Starter", {starter_[0], starter_[1], starter_[2]}}, {"New Hot", {}}, {"Neon", {neon_[0], neon_[10]}}};
    LogCapture log;
    std::vector<SongRef> drawn = small.GetRandomSong();
    EXPECT_EQ(drawn.size(), 4u) << "the tutorial is no candidate";
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "only 4 songs can stand in \"New Hot\""));
    // Draws and stores the four songs. The second call must accept them again, so a restore asks
    // for as many songs as can be drawn and not for a fixed twenty.
    small.InitNewHot();
    std::vector<std::string> first = Names(small.mod[1].songs);
    // Drops the message of the first draw, so the check below sees only the second call.
    log.Clear();
    small.InitNewHot();
    EXPECT_EQ(Names(small.mod[1].songs), first);
    EXPECT_FALSE(log.Contains("songs drawn"));
}

TEST(SongTableAssetTest, SongsListedInSeveralModsAreOneRecordAndMissingSongsAreLeftOut) {
    ::test::TempDir dir;
    // The song's "music" names this record, and a song whose music does not load is refused, so it
    // must exist.
    WriteText(dir / "AssetPath/Music/one.json", R"({"isLocal": true, "rootFolder": "Music", "localPath": "one"})");
    WriteText(dir / "Song/one.json", R"({"nameSong": "One", "nameJson": "one", "music": "AssetPath/Music/one"})");
    WriteText(dir / "Song Table.json", R"({"mod": [{"nameMod": "First", "songs": ["Song/one", "Song/gone"]},
                                                   {"nameMod": "New Hot", "songs": []},
                                                   {"nameMod": "Last", "songs": ["Song/one"]}]})");
    engine::ResourceRoots roots({dir.Path()});
    engine::ServiceScope<engine::ResourceRoots> scope(roots);
    LogCapture log;
    std::optional<SongTable> table = SongTable::Load("Song Table");
    ASSERT_TRUE(table);
    ASSERT_EQ(table->mod.size(), 3u);
    ASSERT_EQ(table->mod[0].songs.size(), 1u);
    // Compares pointers: both mods must share one loaded record, not two equal ones.
    EXPECT_EQ(table->mod[0].songs[0], table->mod[2].songs[0]);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "mod \"First\" leaves out \"Song/gone\""));
}

} // namespace
} // namespace game::test
