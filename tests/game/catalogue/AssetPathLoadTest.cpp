/*
 * Checks how a catalogue record derives its names and addresses, and how LoadObject turns a cached
 * archive or a built-in resource into text, bytes, JSON, audio or a prefab. Several tests write
 * the cache file themselves, so they need no transfer. Two kinds of failure are kept apart: an
 * absent name or invalid JSON gives an empty result and leaves the archive in place, while an
 * archive that cannot be read is moved aside, after which the record counts as not downloaded and
 * can be fetched again.
 */
#include "game/catalogue/AssetPath.h"

#include "DownloadFixture.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/ResourceRoots.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

namespace game::test {
namespace {

using engine::LogCapture;
using engine::LogLevel;

class AssetPathLoadTest : public DownloadFixture {
protected:
    // Puts an archive straight into the cache, as a finished download leaves it.
    void Cache(const AssetPath& record, const std::vector<std::pair<std::string, std::string>>& entries) {
        engine::AssetArchiveWriter writer;
        // Entries are stored uncompressed, so their bytes appear in the file as they are; the
        // damaged-entry test relies on this to find and change one.
        for (const auto& [name, text] : entries) writer.Add(name, Bytes(text), engine::AssetArchiveWriter::Compression::Store);
        ASSERT_TRUE(writer.Write(*record.CacheFile()));
    }
};

TEST(AssetPathNameTest, ShortNameIsThePartAfterTheLastSlash) {
    struct Case {
        const char* remotePath;
        const char* shortName;
        const char* name;
    };
    // Only what follows the last slash counts, so a/b/c gives c. For an empty path the two
    // functions differ: ShortName stays empty, while GetName gives the word null.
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
    SetRemoteBase("https://cdn.example/beatroad/Android");  // a missing final slash is added
    EXPECT_EQ(record.RemoteUrl(), "https://cdn.example/beatroad/Android/CustomLevel/stages/neon-skyline");
    EXPECT_EQ(*record.CacheFile(), data_.Path() / "AssetBundles" / "CustomLevel" / "stages" / "neon-skyline");
    EXPECT_EQ((AssetPath{true, "Music", "sunny-sidewalk", ""}).ResourcePath(), "Music/sunny-sidewalk");
}

TEST(AssetPathDefaultTest, TheDefaultBaseIsTheBuildsFileServerTree) {
    // Empty settings are put in scope so that no configured base can hide the default.
    engine::Settings none;
    engine::ServiceScope<engine::Settings> scope(none);
    EXPECT_EQ(AssetPath::RemotePathAndroid(), "file://" + std::string(BEATROAD_GENERATED_DIR) + "/server/Android/");
    EXPECT_EQ(AssetPath::RemotePathIos(), "file://" + std::string(BEATROAD_GENERATED_DIR) + "/server/Ios/");
    EXPECT_EQ(AssetPath::RemoteBase(), AssetPath::RemotePathAndroid()) << "the desktop build uses the Android tree";
}

TEST_F(AssetPathLoadTest, AnEmptyNameLoadsTheShortNameAndAnyOtherNameExactly) {
    AssetPath record = Remote("CustomLevel", "stages/stage");
    // Two entries end in stage. The empty name must pick the one called just stage, and the other
    // is reached only by its full name.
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
        EXPECT_TRUE(log.Contains(LogLevel::Error, "its archive " + record.CacheFile()->string() + " is not downloaded"));
    }
    // The entry exists but its text is not JSON, so one archive serves both the absent-name and
    // the bad-content checks.
    Cache(record, {{"dj-bot.overrideController", "{ not json"}});
    LogCapture log;
    EXPECT_TRUE(record.LoadObject<nlohmann::json>("other.overrideController").is_null());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "holds no asset \"other.overrideController\""));
    EXPECT_TRUE(record.LoadObject<nlohmann::json>("dj-bot.overrideController").is_null());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "asset \"dj-bot.overrideController\" is not valid JSON"));
    // With no name given, the short name dj-bot is looked up. The archive has no such entry, so
    // the prefab is null.
    EXPECT_EQ(record.LoadObject<engine::PrefabRef>(), nullptr);
    EXPECT_TRUE(record.LoadObject<engine::AudioClip>("dj-bot.overrideController").IsEmpty());
    EXPECT_TRUE(record.IsDownloaded()) << "an archive that opens but lacks a name stays in the cache";
}

TEST_F(AssetPathLoadTest, AnArchiveThatCannotBeOpenedIsMovedAsideAndDownloadedAgain) {
    AssetPath record = Remote("Music", "damaged");
    std::string published = Publish(record, {{"damaged.mp3", "good music"}});
    // Half an archive still exists as a file, so the damage comes to light only when a load tries
    // to open it.
    WriteText(*record.CacheFile(), published.substr(0, published.size() / 2));  // a cut-off file

    LogCapture log;
    EXPECT_EQ(record.LoadObject<std::string>("damaged.mp3"), "");
    EXPECT_TRUE(log.Contains(LogLevel::Error, "moved aside to " + record.CacheFile()->string() + ".corrupt"));
    EXPECT_FALSE(record.IsDownloaded());
    EXPECT_TRUE(fs::exists(record.CacheFile()->string() + ".corrupt"));

    Reports reports;
    // A file still at the cache path would be reported as complete at once, without a transfer.
    // Moving the damaged one aside is what lets this call fetch it again.
    record.Download(reports.Complete(), reports.Progress());
    ASSERT_TRUE(StepUntil([&] { return reports.completions > 0; }));
    EXPECT_TRUE(reports.inCache);
    EXPECT_EQ(record.LoadObject<std::string>("damaged.mp3"), "good music");
}

TEST_F(AssetPathLoadTest, AnArchiveWithADamagedEntryIsMovedAside) {
    AssetPath record = Remote("Music", "crc");
    // The entry is 1,006 bytes long: the 6 of the prefix, then 1,000 times q.
    const std::string music = "MUSIC-" + std::string(1000, 'q');
    Cache(record, {{"crc.mp3", music}});
    std::string bytes = ReadText(*record.CacheFile());
    size_t at = bytes.find(music);
    ASSERT_NE(at, std::string::npos) << "stored entries hold their bytes as they are";
    // The q letters fill offsets 6 to 1,005, so offset 500 is surely changed to another value. The
    // length stays the same, and only the content of the entry is wrong.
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
    // The record finds its resource through this service, so the scope has to stay open for both
    // loads.
    engine::ServiceScope<engine::ResourceRoots> scope(roots);
    AssetPath local{true, "Backgrounds", "city", ""};
    // The file is found as Backgrounds/city, without its extension, and the name passed in plays
    // no part.
    EXPECT_EQ(local.LoadObject<std::string>("whatever"), "<svg/>");
    LogCapture log;
    EXPECT_TRUE((AssetPath{true, "Backgrounds", "none", ""}).LoadObject<std::string>().empty());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "resources: no resource \"Backgrounds/none\""));
}

TEST_F(AssetPathLoadTest, ACustomStageLoadsAsAPrefabWithUnknownComponentsLeftOut) {
    AssetPath record = Remote("CustomLevel", "neon-skyline");
    // The entry bears the record's short name, which is what a load without a name asks for.
    Cache(record, {{"neon-skyline", R"({"children": [{"name": "Opponent", "components": [
        {"type": "EnemySkeletal", "idle": "idle"}]}]})"}});
    LogCapture log;
    engine::PrefabRef prefab = record.LoadObject<engine::PrefabRef>();
    ASSERT_NE(prefab, nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "unknown component type \"EnemySkeletal\" is left out"));
    engine::GameObject& stage = prefab->Instantiate(host_.GetScene());
    // The JSON gives its root object no name, so the instance takes the asset's name.
    EXPECT_EQ(stage.Name(), "neon-skyline");
    // Leaving out an unknown component does not drop its object: Opponent is still created, though
    // its only component is gone.
    ASSERT_EQ(stage.GetTransform().ChildCount(), 1);
    EXPECT_EQ(stage.GetTransform().GetChild(0)->GetGameObject().Name(), "Opponent");
}

} // namespace
} // namespace game::test
