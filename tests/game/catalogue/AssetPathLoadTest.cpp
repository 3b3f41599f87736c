/*
 * Checks what AssetPath makes of an archive that is already in the cache, or of a built-in
 * resource: the names and addresses it derives, the entry it picks and the type it turns that
 * into. Archives are written straight into the cache, so a load can be tried without a transfer.
 * Content that cannot be used takes a second path: the load returns an empty result, logs an error
 * and moves the archive aside, after which the record counts as not downloaded and Download
 * fetches it again.
 */
#include "game/catalogue/AssetPath.h"

#include "DownloadFixture.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/ResourceRoots.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <functional>

namespace game::test {
namespace {

using engine::LogCapture;
using engine::LogLevel;

class AssetPathLoadTest : public DownloadFixture {
protected:
    // Puts an archive straight into the cache, as a finished download leaves it.
    void Cache(const AssetPath& record, const std::vector<std::pair<std::string, std::string>>& entries) {
        engine::AssetArchiveWriter writer;
        // Entries are stored uncompressed so that their bytes appear unchanged in the file; the
        // damaged-entry test searches for them there.
        for (const auto& [name, text] : entries)
            writer.Add(name, Bytes(text), engine::AssetArchiveWriter::Compression::Store);
        ASSERT_TRUE(writer.Write(*record.CacheFile()));
    }
};

TEST(AssetPathNameTest, ShortNameIsThePartAfterTheLastSlash) {
    struct Case {
        const char* remotePath;
        const char* shortName;
        const char* name;
    };
    // Only the part after the last slash counts, so "a/b/c" gives "c". With an empty path the two
    // names differ: ShortName stays empty, while GetName gives the text "null".
    const Case cases[] = {
        {"folder/track", "track", "track"},
        {"track", "track", "track"},
        {"a/b/c", "c", "c"},
        {"", "", "null"},
    };
    for (const Case& c : cases) {
        AssetPath record{false, "Music", "", c.remotePath};
        EXPECT_EQ(record.ShortName(), c.shortName) << c.remotePath;
        EXPECT_EQ(record.GetName(), c.name) << c.remotePath;
    }
}

TEST_F(AssetPathLoadTest, DerivedNamesFollowTheRemoteBaseAndTheWritableFolder) {
    AssetPath record = Remote("CustomLevel", "stages/neon-skyline");
    SetRemoteBase("https://cdn.example/beatroad/Android"); // a missing final slash is added
    EXPECT_EQ(record.RemoteUrl(), "https://cdn.example/beatroad/Android/CustomLevel/stages/neon-skyline");
    EXPECT_EQ(*record.CacheFile(), data_.Path() / "AssetBundles" / "CustomLevel" / "stages" / "neon-skyline");
    EXPECT_EQ((AssetPath{true, "Music", "sunny-sidewalk", ""}).ResourcePath(), "Music/sunny-sidewalk");
}

TEST(AssetPathDefaultTest, TheDefaultBaseIsTheBuildsFileServerTree) {
    engine::Settings none;
    // Puts empty settings in place for the length of the test, so no configured base can hide the
    // default.
    engine::ServiceScope<engine::Settings> scope(none);
    EXPECT_EQ(AssetPath::RemotePathAndroid(), "file://" + std::string(BEATROAD_GENERATED_DIR) + "/server/Android/");
    EXPECT_EQ(AssetPath::RemotePathIos(), "file://" + std::string(BEATROAD_GENERATED_DIR) + "/server/Ios/");
    EXPECT_EQ(AssetPath::RemoteBase(), AssetPath::RemotePathAndroid()) << "the desktop build uses the Android tree";
}

TEST_F(AssetPathLoadTest, AnEmptyNameLoadsTheShortNameAndAnyOtherNameExactly) {
    AssetPath record = Remote("CustomLevel", "stages/stage");
    // The second entry is a decoy that carries the full remote path. An empty name must pick
    // "stage", the short name of "stages/stage", and the decoy is reached only by asking for it
    // exactly.
    Cache(record, {{"stage", "the stage"}, {"stages/stage", "not this"}, {"stage.mp3", "music"}});
    EXPECT_EQ(record.LoadObject<std::string>(), "the stage");
    EXPECT_EQ(record.LoadObject<std::string>("stage.mp3"), "music");
    EXPECT_EQ(record.LoadObject<std::vector<uint8_t>>("stages/stage"), Bytes("not this"));
}

TEST_F(AssetPathLoadTest, AMissingArchiveOrNameIsALoggedErrorAndAnEmptyResult) {
    AssetPath record = Remote("Animator", "dj-bot");
    {
        LogCapture log;
        EXPECT_TRUE(record.LoadObject<nlohmann::json>("dj-bot.overrideController").is_null());
        EXPECT_TRUE(
            log.Contains(LogLevel::Error, "its archive " + record.CacheFile()->string() + " is not downloaded"));
    }
}

// An archive that opens but whose asked asset is missing, unusable or too big would keep the
// song from ever loading again: it is moved aside, and the next Download fetches it anew.
TEST_F(AssetPathLoadTest, AnArchiveWithBadContentIsMovedAsideAndDownloadedAgain) {
    struct Case {
        const char* name;
        std::string entry, content;
        std::function<bool(const AssetPath&)> loadFails;
        const char* logged;
    };
    // One byte above the limit, the smallest size that must be turned down. Blanks alone are not
    // valid JSON either, so the logged text is what tells the size check from the parser.
    const std::string overJsonLimit(AssetPath::kJsonLimitBytes + 1, ' ');
    const Case cases[] = {
        {"missing_name", "dj-bot.overrideController", "{}",
         [](const AssetPath& r) { return r.LoadObject<nlohmann::json>("other.overrideController").is_null(); },
         "holds no asset \"other.overrideController\""},
        {"not_json", "dj-bot.overrideController", "{ not json",
         [](const AssetPath& r) { return r.LoadObject<nlohmann::json>("dj-bot.overrideController").is_null(); },
         "asset \"dj-bot.overrideController\" is not valid JSON"},
        {"stage_that_does_not_load", "dj-bot", "[1, 2]",
         [](const AssetPath& r) { return r.LoadObject<engine::PrefabRef>() == nullptr; }, "does not load"},
        {"music_that_does_not_decode", "dj-bot.mp3", "not music",
         [](const AssetPath& r) { return r.LoadObject<engine::AudioClip>("dj-bot.mp3").IsEmpty(); }, "does not decode"},
        {"json_over_its_limit", "dj-bot.overrideController", overJsonLimit,
         [](const AssetPath& r) { return r.LoadObject<nlohmann::json>("dj-bot.overrideController").is_null(); },
         "over the limit of 16777216 bytes"},
    };
    for (const Case& c : cases) {
        // A root folder for each case, such as "Animator-not_json", keeps the cache files and
        // published archives of the cases apart.
        AssetPath record = Remote(std::string("Animator-") + c.name, "dj-bot");
        Cache(record, {{c.entry, c.content}});
        // The server gets a good archive with the same entry name, ready for the second half of
        // the case.
        Publish(record, {{c.entry, "{}"}});
        LogCapture log;
        // The load comes first because it is what finds the bad content and moves the file; until
        // then the record still counts as downloaded.
        EXPECT_TRUE(c.loadFails(record)) << c.name;
        EXPECT_TRUE(log.Contains(LogLevel::Error, c.logged)) << c.name;
        EXPECT_TRUE(log.Contains(LogLevel::Error, "moved aside")) << c.name;
        // This has to hold before the download below, since a file still in the cache would be
        // reported as complete without being fetched. In the "missing_name" case it is also the
        // only proof of a new fetch, as the old and new entries both read "{}".
        EXPECT_FALSE(record.IsDownloaded()) << c.name;

        Reports reports;
        record.Download(reports.Complete(), reports.Progress());
        ASSERT_TRUE(StepUntil([&] { return reports.completions > 0; })) << c.name;
        EXPECT_TRUE(reports.inCache) << c.name;
        EXPECT_EQ(record.LoadObject<std::string>(c.entry), "{}") << c.name;
    }
}

TEST_F(AssetPathLoadTest, SettingsRaiseTheEntryLimits) {
    AssetPath record = Remote("Animator", "big");
    // The brackets around the blanks make the entry two bytes longer than the default limit, and
    // still a valid empty array.
    Cache(record, {{"big.overrideController", "[" + std::string(AssetPath::kJsonLimitBytes, ' ') + "]"}});
    // The limit grows by 16 bytes, enough for the two that were over.
    settings_.Set("assetLimitJsonBytes", AssetPath::kJsonLimitBytes + 16);
    EXPECT_EQ(record.LoadObject<nlohmann::json>("big.overrideController"), nlohmann::json::array());
}

TEST_F(AssetPathLoadTest, AnArchiveThatCannotBeOpenedIsMovedAsideAndDownloadedAgain) {
    AssetPath record = Remote("Music", "damaged");
    std::string published = Publish(record, {{"damaged.mp3", "good music"}});
    // Half of a good archive stands in the cache while the whole one stays on the server, so the
    // later download can repair it.
    WriteText(*record.CacheFile(), published.substr(0, published.size() / 2)); // a cut-off file

    LogCapture log;
    EXPECT_EQ(record.LoadObject<std::string>("damaged.mp3"), "");
    EXPECT_TRUE(log.Contains(LogLevel::Error, "moved aside to " + record.CacheFile()->string() + ".corrupt"));
    EXPECT_FALSE(record.IsDownloaded());
    EXPECT_TRUE(fs::exists(record.CacheFile()->string() + ".corrupt"));

    Reports reports;
    record.Download(reports.Complete(), reports.Progress());
    ASSERT_TRUE(StepUntil([&] { return reports.completions > 0; }));
    EXPECT_TRUE(reports.inCache);
    EXPECT_EQ(record.LoadObject<std::string>("damaged.mp3"), "good music");
}

TEST_F(AssetPathLoadTest, AnArchiveWithADamagedEntryIsMovedAside) {
    AssetPath record = Remote("Music", "crc");
    const std::string music = "MUSIC-" + std::string(1000, 'q');
    Cache(record, {{"crc.mp3", music}});
    std::string bytes = ReadText(*record.CacheFile());
    size_t at = bytes.find(music);
    ASSERT_NE(at, std::string::npos) << "stored entries hold their bytes as they are";
    // The entry is 6 + 1000 bytes long, so offset 500 falls among the q's and the byte really
    // changes. The file keeps its length and layout: only the entry's content is wrong, and
    // reading it has to notice.
    bytes[at + 500] = 'Z';
    WriteText(*record.CacheFile(), bytes);

    LogCapture log;
    EXPECT_EQ(record.LoadObject<std::string>("crc.mp3"), "");
    EXPECT_TRUE(log.Contains(LogLevel::Error, "moved aside"));
    EXPECT_FALSE(record.IsDownloaded());
}

TEST_F(AssetPathLoadTest, ABuiltInRecordLoadsItsResourceAndIgnoresTheName) {
    WriteText(server_.Path() / "Resources" / "Backgrounds" / "city.svg", "<svg/>");
    engine::ResourceRoots roots({server_.Path() / "Resources"});
    // The roots are declared before the scope that installs them, so they are still alive when the
    // scope ends.
    engine::ServiceScope<engine::ResourceRoots> scope(roots);
    // The record says "city" without an extension, and the lookup finds city.svg.
    AssetPath local{true, "Backgrounds", "city", ""};
    EXPECT_EQ(local.LoadObject<std::string>("whatever"), "<svg/>");
    LogCapture log;
    EXPECT_TRUE((AssetPath{true, "Backgrounds", "none", ""}).LoadObject<std::string>().empty());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "resources: no resource \"Backgrounds/none\""));
}

TEST_F(AssetPathLoadTest, ACustomStageLoadsAsAPrefabWithUnknownComponentsLeftOut) {
    AssetPath record = Remote("CustomLevel", "neon-skyline");
    Cache(record, {{"neon-skyline", R"({"children": [{"name": "Opponent", "components": [
        {"type": "EnemySkeletal", "idle": "idle"}]}]})"}});
    LogCapture log;
    engine::PrefabRef prefab = record.LoadObject<engine::PrefabRef>();
    ASSERT_NE(prefab, nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "unknown component type \"EnemySkeletal\" is left out"));
    engine::GameObject& stage = prefab->Instantiate(host_.GetScene());
    // The JSON gives its root no name, so the instance takes the one that the record and its entry
    // share.
    EXPECT_EQ(stage.Name(), "neon-skyline");
    // Leaving out the unknown component does not drop the child that carried it.
    ASSERT_EQ(stage.GetTransform().ChildCount(), 1);
    EXPECT_EQ(stage.GetTransform().GetChild(0)->GetGameObject().Name(), "Opponent");
}

} // namespace
} // namespace game::test
