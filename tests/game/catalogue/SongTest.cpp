/*
 * Checks the song record and the small types around it: titles made from names, points and colours
 * per difficulty, prices, and the values a song keeps in the key-value store. The loading tests
 * write JSON into a temporary resource root, call Song::Load and compare the resulting record, or
 * the logged error when the song is refused. Store and resource roots are reached through scoped
 * global services, so a scope must be alive before a song reads or writes through them.
 */
#include "game/catalogue/Song.h"
#include "game/catalogue/DifficultEx.h"
#include "game/common/PricePattern.h"

#include "DownloadFixture.h"

#include "engine/assets/ResourceRoots.h"
#include "engine/core/Log.h"
#include "engine/store/MemoryStore.h"

#include <gtest/gtest.h>

namespace game::test {
namespace {

using engine::LogCapture;
using engine::LogLevel;

TEST(CapitalizeFirstLetterTest, LowerCasesThenRaisesTheFirstLetterAndEachLetterAfterASpace) {
    struct Case {
        const char* text;
        const char* capitalized;
    };
    // The whole text is lower-cased first, and then only the start and the positions after a space
    // are raised. That is why "1st place" keeps a small "s": the first character is a digit, which
    // has no upper case.
    const Case cases[] = {
        {"HELLO  wORLD-wIDE", "Hello  World-wide"}, // two spaces kept; after a hyphen stays lower
        {"laser lagoon", "Laser Lagoon"},
        {"", ""},
        {"a", "A"},
        {" lead", " Lead"},
        {"1st place", "1st Place"},
        {"tutorial", "Tutorial"},
    };
    for (const Case& c : cases) EXPECT_EQ(Song::CapitalizeFirstLetter(c.text), c.capitalized) << c.text;
}

TEST(DifficultExTest, PointsColoursAndNamesPerDifficultyAndNothingOutsideThem) {
    struct Case {
        int value;
        int32_t score;
        engine::Color color;
        const char* name;
    };
    // The values 3 and -1 lie just outside the three difficulties and must give 0 points, white
    // and an empty name instead of a failure.
    const Case cases[] = {
        {0, 1, {0.0f, 0.99f, 0.26f, 1.0f}, "Easy"}, {1, 1, {0.98f, 0.27f, 0.87f, 1.0f}, "Normal"},
        {2, 1, {1.0f, 0.23f, 0.23f, 1.0f}, "Hard"}, {3, 0, engine::Color::White(), ""},
        {-1, 0, engine::Color::White(), ""},
    };
    for (const Case& c : cases) {
        auto type = static_cast<DifficultType>(c.value);
        EXPECT_EQ(DifficultEx::GetScore(type), c.score) << c.value;
        EXPECT_EQ(DifficultEx::GetColor(type), c.color) << c.value;
        EXPECT_EQ(DifficultEx::GetName(type), c.name) << c.value;
    }
    EXPECT_EQ(DifficultEx::FromName("Hard"), DifficultType::Hard);
    // Names are matched with their case, so only the exact spelling is found.
    EXPECT_FALSE(DifficultEx::FromName("hard"));
}

TEST(PricePatternTest, OnlyCoinPricesAreCoin) {
    // The outer parentheses are needed: without them the macro would split its argument at the
    // comma inside the braces.
    EXPECT_TRUE((PricePattern{PriceType::Coin, 200}).IsCoin());
    EXPECT_FALSE((PricePattern{PriceType::Ads, 0}).IsCoin());
}

TEST(SongTest, ANewSongHasThreeDifficultiesAndAMissingOneIsNone) {
    Song song;
    ASSERT_EQ(song.difficult.size(), 3u);
    EXPECT_EQ(song.GetDifficult(DifficultType::Normal)->duration, 2.0f);
    // Replaces the three default entries. Hard is now missing, and Easy stands twice, so a lookup
    // from the front gives 3.5 and never reaches 9.
    song.difficult = {{DifficultType::Easy, 3.5f}, {DifficultType::Normal, 2.5f}, {DifficultType::Easy, 9.0f}};
    EXPECT_FALSE(song.GetDifficult(DifficultType::Hard));
    EXPECT_EQ(song.GetDifficult(DifficultType::Easy)->duration, 3.5f) << "the first entry of a type";
}

TEST(SongTest, StoredValuesLiveUnderKeysOfTheDisplayName) {
    engine::MemoryStore store;
    engine::ServiceScope<engine::KeyValueStore> scope(store);
    Song song;
    // The keys are built from the display name and not from the name of the JSON file, so changing
    // a title leaves the stored score, purchase and difficulty behind under the old keys.
    song.nameSong = "Laser Lagoon";
    EXPECT_EQ(song.ScoreKey(), "ScoreKey_Laser Lagoon");
    EXPECT_EQ(song.BoughtKey(), "BoughtKey_Laser Lagoon");
    EXPECT_EQ(song.CurrentDifficultKey(), "CurrentDifficultKey_Laser Lagoon");
    // Nothing is stored yet, so these are the defaults: no points, not bought, Easy.
    EXPECT_EQ(song.Score(), 0);
    EXPECT_FALSE(song.IsBought());
    EXPECT_EQ(song.CurrentDifficult(), DifficultType::Easy);

    song.SetScore(1234);
    song.SetIsBought(true);
    song.SetCurrentDifficult(DifficultType::Hard);
    EXPECT_EQ(store.GetInt("ScoreKey_Laser Lagoon"), 1234);
    EXPECT_EQ(store.GetInt("BoughtKey_Laser Lagoon"), 1);
    // The difficulty is stored as its number, Easy being 0 and Hard 2. Reordering the enum would
    // change the meaning of values already stored.
    EXPECT_EQ(store.GetInt("CurrentDifficultKey_Laser Lagoon"), 2);
    EXPECT_EQ(song.CurrentDifficult(), DifficultType::Hard);

    store.SetInt("BoughtKey_Laser Lagoon", 2);
    EXPECT_FALSE(song.IsBought()) << "only exactly 1 is bought";
    song.SetIsBought(false);
    // The fallback of 7 tells a written 0 from a missing key: SetIsBought(false) must store 0, not
    // remove the entry.
    EXPECT_EQ(store.GetInt("BoughtKey_Laser Lagoon", 7), 0);
}

// Data assets in a temporary resource root.
class SongAssetTest : public ::testing::Test {
protected:
    // Writes one complete song and the two asset records it names. "Normal" is left out of its
    // difficulties and two optional fields are null, so the loading test also covers absent parts.
    SongAssetTest() {
        Write("AssetPath/Music/laser-lagoon",
              R"({"isLocal": false, "rootFolder": "Music", "remotePath": "laser-lagoon"})");
        Write("AssetPath/Animator/dj-bot", R"({"isLocal": false, "rootFolder": "Animator", "remotePath": "dj-bot"})");
        Write("Song/laser-lagoon", R"({"config": false, "nameSong": "Laser Lagoon", "nameJson": "laser-lagoon",
            "music": "AssetPath/Music/laser-lagoon", "enemyAnimator": "AssetPath/Animator/dj-bot", "customLevel": null,
            "icon": "Icons/laser-lagoon", "childIcon": null,
            "difficult": [{"type": "Easy", "duration": 3}, {"type": "Hard", "duration": 0.8}],
            "preview": {"start": 20.5, "seconds": 14, "clip": "Preview/laser-lagoon"}})");
    }
    // Adds the ".json" ending, which the paths given to Song::Load and the references inside a
    // song leave out.
    void Write(const std::string& path, const std::string& text) { WriteText(dir_.Path() / (path + ".json"), text); }

    ::test::TempDir dir_;
    // The order of these members matters: the directory must exist before the roots name it, and
    // the scope must end before the roots are destroyed.
    engine::ResourceRoots roots_{{dir_.Path()}};
    engine::ServiceScope<engine::ResourceRoots> scope_{roots_};
};

TEST_F(SongAssetTest, ASongLoadsWithItsAssetRecords) {
    std::optional<Song> song = Song::Load("Song/laser-lagoon");
    ASSERT_TRUE(song);
    EXPECT_EQ(song->Name(), "laser-lagoon");
    EXPECT_EQ(song->nameSong, "Laser Lagoon");
    // The path text in the song has been replaced by the record it points to. The JSON gives no
    // "localPath", which reads as empty text.
    EXPECT_EQ(song->music, (AssetPath{false, "Music", "", "laser-lagoon"}));
    ASSERT_TRUE(song->enemyAnimator);
    EXPECT_EQ(song->enemyAnimator->remotePath, "dj-bot");
    // A null reference means that the song has no such asset; it is not an error.
    EXPECT_FALSE(song->customLevel);
    EXPECT_EQ(song->icon, "Icons/laser-lagoon");
    // The two entries of the file replace the three defaults, and no Normal entry is filled in.
    EXPECT_EQ(song->difficult,
              (std::vector<Song::Difficult>{{DifficultType::Easy, 3.0f}, {DifficultType::Hard, 0.8f}}));
    EXPECT_EQ(song->preview, (Song::Preview{20.5f, 14.0f, "Preview/laser-lagoon"}));
}

TEST_F(SongAssetTest, MalformedSongsAreLoggedAndNotLoaded) {
    struct Case {
        const char* json;
        const char* error;
    };
    // Apart from the JSON array, each text is a song with one fault. Those that reach the later
    // checks name the music record written by the fixture, so the expected error comes from the
    // field under test and not from a missing asset.
    const Case cases[] = {
        {R"({"nameSong": "X", "nameJson": "x"})", "a song needs \"nameSong\", \"nameJson\" and \"music\""},
        {R"({"nameSong": "X", "nameJson": "x", "music": "AssetPath/Music/none"})",
         "its \"music\" asset \"AssetPath/Music/none\" did not load"},
        {R"({"nameSong": "X", "nameJson": "x", "music": "AssetPath/Music/laser-lagoon", "difficult": [{"type": "Insane", "duration": 1}]})",
         "each difficulty needs a \"type\""},
        {R"({"nameSong": 5, "nameJson": "x", "music": "AssetPath/Music/laser-lagoon"})", "\"nameSong\" must be text"},
        {R"([1])", "a song must be a JSON object"},
        {R"({"nameSong": "X", "nameJson": "x", "music": "AssetPath/Music/laser-lagoon", "preview": {"start": 3, "seconds": 0, "clip": "P/x"}})",
         "\"preview\" needs a \"start\" (0 or more), a positive \"seconds\" and a \"clip\""},
        {R"({"nameSong": "X", "nameJson": "x", "music": "AssetPath/Music/laser-lagoon", "preview": {"start": -1, "seconds": 5, "clip": "P/x"}})",
         "\"preview\" needs"},
        {R"({"nameSong": "X", "nameJson": "x", "music": "AssetPath/Music/laser-lagoon", "preview": "soon"})",
         "\"preview\" needs"},
    };
    for (const Case& c : cases) {
        // Overwrites the same file for each case, so Song::Load has to read it afresh on every
        // call.
        Write("Song/bad", c.json);
        LogCapture log;
        EXPECT_FALSE(Song::Load("Song/bad")) << c.json;
        EXPECT_TRUE(log.Contains(LogLevel::Error, c.error)) << c.json;
    }
}

TEST_F(SongAssetTest, OnChangeJsonDerivesTheNameAndMusicUnlessSetByHand) {
    Song song;
    song.nameJson = "laser-lagoon";
    // The hyphen must become a space before the letters are raised, because raising alone would
    // turn "laser-lagoon" into "Laser-lagoon". The JSON name goes unchanged into the remote path
    // of the music.
    song.OnChangeJson();
    EXPECT_EQ(song.nameSong, "Laser Lagoon");
    EXPECT_EQ(song.music.remotePath, "laser-lagoon");

    Song byHand;
    // This flag marks a song as set by hand: neither the title nor the music path is then derived,
    // even where the path is still empty.
    byHand.config = true;
    byHand.nameJson = "laser-lagoon";
    byHand.nameSong = "LASER lagoon!";
    byHand.OnChangeJson();
    EXPECT_EQ(byHand.nameSong, "LASER lagoon!");
    EXPECT_TRUE(byHand.music.remotePath.empty());
}

} // namespace
} // namespace game::test
