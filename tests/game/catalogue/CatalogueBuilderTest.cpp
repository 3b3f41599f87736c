/*
 * Writes a small song manifest and its assets into temporary folders, runs the catalogue build on
 * them and checks what comes out: the Resources data the game loads and one server tree per
 * platform. The fixture holds the manifest as JSON in memory and writes it to disk at each build,
 * so a test edits the JSON or the files first and builds afterwards. Lookups through Resources
 * need the generated folder registered as a resource root, which the tests do once the build has
 * succeeded. Further tests download from the built tree, rebuild after a song is dropped, and
 * spoil one input at a time.
 */
#include "game/catalogue/CatalogueBuilder.h"
#include "game/catalogue/SongTable.h"

#include "DownloadFixture.h"

#include "engine/assets/AssetArchive.h"
#include "engine/assets/ResourceRoots.h"
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

namespace game::test {
namespace {

using engine::LogCapture;
using engine::LogLevel;
using json = nlohmann::json;

// Serves both as the authored input and as the expected output. The tests compare it after
// parsing, so the builder may change whitespace or key order but not the content.
constexpr const char* kOverrideSet = R"({"name": "dj", "controller": "Animators/Opponent",
    "overrides": {"Opponent_Idle": "dj_Idle", "Opponent_Left": "dj_Left"}, "clips": []})";

// The opponent set and the stage default to JSON null, which stands for a song without them; a
// string names the asset. The tutorial flag follows from the name, so only the entry called
// "tutorial" gets it.
json ManifestSong(const std::string& nameJson, const std::string& nameSong, bool builtIn, json opponentSet = nullptr,
                  json customLevel = nullptr) {
    return {{"nameSong", nameSong},
            {"nameJson", nameJson},
            {"builtIn", builtIn},
            {"tutorial", nameJson == "tutorial"},
            {"opponentSet", opponentSet},
            {"customLevel", customLevel},
            {"music", "songs/" + nameJson + ".mp3"}};
}

// A manifest of a built-in song, a remote one with an opponent set and a custom stage (whose
// display name is set by hand) and the tutorial, with the generated music and the authored
// remote assets beside it.
class CatalogueBuilderTest : public DownloadFixture {
public: // the cases below spoil its inputs
    CatalogueBuilderTest() {
        // Two things here are deliberate: "first" appears in two mods, to show that both share one
        // record, and the tutorial is in none, so it can only be loaded by its own path. Tests
        // address the songs by position: 0 is "first", 1 is "remote", 2 is the tutorial.
        manifest_ = {{"version", 1},
                     {"tutorial", "tutorial"},
                     {"mods", json::array({{{"nameMod", "Starter"}, {"songs", {"first"}}},
                                           {{"nameMod", "New Hot"}, {"songs", json::array()}},
                                           {{"nameMod", "Last"}, {"songs", {"remote", "first"}}}})},
                     {"songs", json::array({ManifestSong("first", "First", true),
                                            ManifestSong("remote", "Remote Song!", false, "dj", "stage"),
                                            ManifestSong("tutorial", "Tutorial", true)})}};
        manifest_["songs"][1]["preview"] = {{"start", 20.0}, {"seconds", 14.5}, {"clip", "Preview/remote"}};
        manifest_["songs"][1]["cover"] = "Covers/remote";
        // The build fails on a cover that was not generated, so the picture has to exist under
        // Resources at the path the manifest gives without its extension.
        WriteText(Generated() / "Resources" / "Covers" / "remote.svg", "<svg/>");
        // Each file has different text, so a test can tell from the bytes whose music was copied.
        for (const char* name : {"first", "remote", "tutorial"})
            WriteText(Generated() / "songs" / (std::string(name) + ".mp3"), std::string("mp3 of ") + name);
        // The authored files carry the names the manifest uses, "dj" and "stage", plus .json; the
        // build finds them by root folder and name.
        WriteText(Remote() / "Animator" / "dj.json", kOverrideSet);
        WriteText(Remote() / "CustomLevel" / "stage.json",
                  R"({"children": [{"name": "Opponent", "components": [{"type": "EnemySkeletal"}]}]})");
    }

    fs::path Generated() const { return server_.Path() / "generated"; }
    fs::path Remote() const { return server_.Path() / "remote"; }
    // Writing the manifest here rather than in the constructor lets a test change manifest_ and
    // build again in the same folders.
    bool Build() {
        WriteText(Generated() / "songs" / "manifest.json", manifest_.dump());
        return CatalogueBuilder::Build({Generated() / "songs" / "manifest.json", Remote(), Generated()});
    }
    // An absent entry gives the text "<missing>" instead of an empty string, so a failed
    // comparison shows that the entry was not there rather than that it was empty.
    static std::string Entry(const fs::path& archive, const std::string& name) {
        engine::AssetArchive opened = engine::AssetArchive::Open(archive);
        std::optional<std::vector<uint8_t>> bytes = opened.Read(name);
        return bytes ? std::string(bytes->begin(), bytes->end()) : "<missing>";
    }

    json manifest_;
};

TEST_F(CatalogueBuilderTest, TheManifestBecomesDataAssetsBuiltInMusicAndTheServerTree) {
    ASSERT_TRUE(Build());
    // The scope makes the generated folder the source of Resources lookups until the test ends.
    // Table, songs and music below all come through it.
    engine::ResourceRoots roots({Generated() / "Resources"});
    engine::ServiceScope<engine::ResourceRoots> scope(roots);

    std::optional<SongTable> table = SongTable::Load("Song Table");
    ASSERT_TRUE(table);
    ASSERT_EQ(table->mod.size(), 3u);
    EXPECT_EQ(table->mod[1].nameMod, "New Hot");
    ASSERT_EQ(table->mod[2].songs.size(), 2u);
    // Compares the two references, not the songs' contents: equal songs loaded twice would fail
    // here.
    EXPECT_EQ(table->mod[2].songs[1], table->mod[0].songs[0]) << "one record for a song in two mods";

    const Song& first = *table->mod[0].songs[0];
    EXPECT_EQ(first.nameSong, "First");
    EXPECT_FALSE(first.config);
    // The fields are the local flag, the root folder, the local path and the remote path. A
    // built-in asset fills the third and leaves the fourth empty; a remote one does the opposite.
    EXPECT_EQ(first.music, (AssetPath{true, "Music", "first", ""}));
    EXPECT_EQ(first.difficult.size(), 3u);
    EXPECT_EQ(engine::Resources::LoadText(first.music.ResourcePath()), "mp3 of first");

    const Song& remote = *table->mod[2].songs[0];
    EXPECT_EQ(remote.nameSong, "Remote Song!");
    EXPECT_TRUE(remote.config) << "a name the authoring step would not derive is kept by hand";
    EXPECT_EQ(remote.music, (AssetPath{false, "Music", "", "remote"}));
    EXPECT_EQ(remote.enemyAnimator, (AssetPath{false, "Animator", "", "dj"}));
    EXPECT_EQ(remote.customLevel, (AssetPath{false, "CustomLevel", "", "stage"}));
    EXPECT_EQ(remote.preview, (Song::Preview{20.0f, 14.5f, "Preview/remote"}));
    EXPECT_FALSE(first.preview) << "none in its manifest entry";
    EXPECT_EQ(remote.icon, "Covers/remote") << "its cover";
    EXPECT_EQ(first.icon, "") << "no cover in its manifest entry";

    // No mod lists the tutorial, so the table cannot lead to it and the song is loaded directly.
    std::optional<Song> tutorial = Song::Load("Song/tutorial");
    ASSERT_TRUE(tutorial);
    EXPECT_EQ(tutorial->nameSong, "Tutorial");

    for (std::string_view platform : CatalogueBuilder::Platforms) {
        fs::path tree = Generated() / "server" / platform;
        EXPECT_EQ(Entry(tree / "Music" / "remote", "remote.mp3"), "mp3 of remote") << platform;
        // The entry inside the archive takes the asset's name with .overrideController, although
        // the authored file ends in .json.
        EXPECT_EQ(json::parse(Entry(tree / "Animator" / "dj", "dj.overrideController")), json::parse(kOverrideSet));
        EXPECT_NE(Entry(tree / "CustomLevel" / "stage", "stage").find("EnemySkeletal"), std::string::npos);
    }
    EXPECT_FALSE(fs::exists(Generated() / "server" / "Android" / "Music" / "first")) << "built-in music is not served";
}

TEST_F(CatalogueBuilderTest, AnOpponentSetABuiltInSongNamesShipsWithTheGameForEverySongThatNamesIt) {
    manifest_["songs"][0]["opponentSet"] = "dj"; // "first" is built in; "remote" names the same set
    ASSERT_TRUE(Build());
    engine::ResourceRoots roots({Generated() / "Resources"});
    engine::ServiceScope<engine::ResourceRoots> scope(roots);

    std::optional<SongTable> table = SongTable::Load("Song Table");
    ASSERT_TRUE(table);
    // Both songs must change together: "remote" is not built in, yet its record has to become
    // local too, because the set it names now ships.
    for (const SongRef& song : {table->mod[0].songs[0], table->mod[2].songs[0]}) {
        SCOPED_TRACE(song->nameJson);
        ASSERT_TRUE(song->enemyAnimator);
        EXPECT_EQ(*song->enemyAnimator, (AssetPath{true, "Animator", "dj", ""}));
        EXPECT_TRUE(song->enemyAnimator->IsDownloaded()) << "nothing to fetch";
        EXPECT_EQ(song->enemyAnimator->LoadObject<json>(), json::parse(kOverrideSet));
    }
    for (std::string_view platform : CatalogueBuilder::Platforms)
        EXPECT_FALSE(fs::exists(Generated() / "server" / platform / "Animator" / "dj"))
            << "a shipped set is not served";
    // Only the shared opponent set moves into the game; the stage of the same remote song is named
    // by no built-in song.
    EXPECT_TRUE(fs::exists(Generated() / "server" / "Android" / "CustomLevel" / "stage")) << "stages stay remote";
}

TEST_F(CatalogueBuilderTest, TheBuiltTreeServesTheGamesDownloads) {
    ASSERT_TRUE(Build());
    // Replaces the base address the fixture set, so the download reads what the builder wrote and
    // not the fixture's own empty server folder.
    SetRemoteBase("file://" + (Generated() / "server" / "Android").string() + "/");
    AssetPath stage{false, "CustomLevel", "", "stage"};
    // The callbacks write into this object, so it must outlive the download; the wait below ends
    // before it goes out of scope.
    Reports reports;
    stage.Download(reports.Complete(), reports.Progress());
    ASSERT_TRUE(StepUntil([&] { return reports.completions > 0; }));
    ASSERT_TRUE(reports.inCache);
    engine::PrefabRef prefab = stage.LoadObject<engine::PrefabRef>();
    ASSERT_NE(prefab, nullptr);
    EXPECT_EQ(prefab->Name(), "stage");
}

TEST_F(CatalogueBuilderTest, OutputsOfSongsNoLongerInTheManifestAreRemoved) {
    ASSERT_TRUE(Build());
    manifest_["songs"].erase(1);
    // The third mod still names "remote", so its list is cut down along with the entry to keep the
    // manifest consistent.
    manifest_["mods"][2]["songs"] = {"first"};
    ASSERT_TRUE(Build());
    // One output of each kind is checked: served music, a served opponent set and the song's data.
    // The surviving song shows that the cleanup does not empty the folder.
    EXPECT_FALSE(fs::exists(Generated() / "server" / "Android" / "Music" / "remote"));
    EXPECT_FALSE(fs::exists(Generated() / "server" / "Ios" / "Animator" / "dj"));
    EXPECT_FALSE(fs::exists(Generated() / "Resources" / "Song" / "remote.json"));
    EXPECT_TRUE(fs::exists(Generated() / "Resources" / "Song" / "first.json"));
}

TEST_F(CatalogueBuilderTest, MissingOrMalformedInputsFailTheBuild) {
    // The error is only a part of the expected log line, so paths around it may differ from run to
    // run.
    struct Case {
        const char* name;
        std::function<void(CatalogueBuilderTest&)> spoil;
        const char* error;
    };
    // Each case breaks one input and leaves the rest valid, so the logged error can be tied to it.
    // A new case that touches another file also needs that file restored at the end of the loop.
    const Case cases[] = {
        {"no authored opponent set", [](CatalogueBuilderTest& t) { fs::remove(t.Remote() / "Animator" / "dj.json"); },
         "song \"remote\" needs Animator \"dj\""},
        {"an override set with a non-text clip",
         [](CatalogueBuilderTest& t) {
             WriteText(t.Remote() / "Animator" / "dj.json", R"({"overrides": {"Opponent_Idle": 3}})");
         },
         "is not an override set"},
        {"a stage that is no prefab",
         [](CatalogueBuilderTest& t) { WriteText(t.Remote() / "CustomLevel" / "stage.json", R"({"children": 1})"); },
         "is not a JSON prefab"},
        {"no music file", [](CatalogueBuilderTest& t) { fs::remove(t.Generated() / "songs" / "first.mp3"); },
         "cannot copy the music of \"first\""},
        {"a name that leaves its folder",
         [](CatalogueBuilderTest& t) { t.manifest_["songs"][0]["nameJson"] = "../first"; },
         "manifest song without a plain \"nameJson\""},
        {"an old manifest", [](CatalogueBuilderTest& t) { t.manifest_["version"] = 0; },
         "is not a version 1 song manifest"},
        {"a cover not drawn", [](CatalogueBuilderTest& t) { t.manifest_["songs"][0]["cover"] = "Covers/first"; },
         "song \"first\" names a cover \"Covers/first\" that was not generated"},
        {"a cover outside the resources",
         [](CatalogueBuilderTest& t) { t.manifest_["songs"][1]["cover"] = "../remote"; },
         "names a cover \"../remote\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Copied before the spoiling, since some cases edit manifest_ itself and not a file.
        json original = manifest_;
        c.spoil(*this);
        // Created anew for each case, so an error logged by an earlier one cannot satisfy the
        // check.
        LogCapture log;
        EXPECT_FALSE(Build());
        EXPECT_TRUE(log.Contains(LogLevel::Error, c.error));
        // Restore the inputs for the next case.
        manifest_ = original;
        WriteText(Generated() / "songs" / "first.mp3", "mp3 of first");
        WriteText(Remote() / "Animator" / "dj.json", kOverrideSet);
        // The stage returns without its opponent child. An empty list of children is still a valid
        // prefab, and no later case looks inside it.
        WriteText(Remote() / "CustomLevel" / "stage.json", R"({"children": []})");
    }
}

} // namespace
} // namespace game::test
