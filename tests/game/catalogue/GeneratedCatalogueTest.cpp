// The catalogue built from the content generator's real manifest and music: every song of the
// manifest becomes a loadable song with its chart, and every remote asset is served from the
// file-server tree and loads as the kind the level asks for.
#include "game/catalogue/CatalogueBuilder.h"
#include "game/catalogue/SongTable.h"

#include "DownloadFixture.h"

#include "engine/assets/ResourceRoots.h"
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <set>

namespace game::test {
namespace {

using json = nlohmann::json;

// The generated folder is a compile-time definition, so the tests read the output of the content
// target of the same build.
const fs::path kManifest = fs::path(BEATROAD_GENERATED_DIR) / "songs" / "manifest.json";

class GeneratedCatalogueTest : public DownloadFixture {
protected:
    // Builds the real catalogue into the temporary server folder for each test, leaving the
    // generated content untouched. The remote base then moves to the Android tree inside that
    // output, because the fixture's constructor pointed it elsewhere. A failed assertion here
    // stops the test before its body runs.
    void SetUp() override {
        ASSERT_TRUE(fs::exists(kManifest)) << "the content generator writes " << kManifest << " (target content)";
        manifest_ = json::parse(ReadText(kManifest));
        ASSERT_TRUE(CatalogueBuilder::Build({kManifest, BEATROAD_REMOTE_CONTENT_DIR, server_.Path()}));
        SetRemoteBase("file://" + (server_.Path() / "server" / "Android").string() + "/");
    }

    // The parsed manifest is what the tests expect; they walk it and compare the built catalogue
    // with it.
    json manifest_;
    // The built catalogue first, then the generated charts.
    engine::ResourceRoots roots_{{server_.Path() / "Resources", fs::path(BEATROAD_GENERATED_DIR) / "Resources"}};
    // The roots are named before SetUp has built the first of them, so nothing may be looked up
    // through Resources until SetUp is done.
    engine::ServiceScope<engine::ResourceRoots> rootsScope_{roots_};
};

TEST_F(GeneratedCatalogueTest, EveryManifestSongIsASongWithItsChartInTableOrder) {
    std::optional<SongTable> table = SongTable::Load("Song Table");
    ASSERT_TRUE(table);
    // Sizes are asserted before the elements are compared, since the loops below index both lists
    // with the same position.
    ASSERT_EQ(table->mod.size(), manifest_["mods"].size());
    for (size_t m = 0; m < table->mod.size(); ++m) {
        const json& mod = manifest_["mods"][m];
        EXPECT_EQ(table->mod[m].nameMod, mod["nameMod"]);
        ASSERT_EQ(table->mod[m].songs.size(), mod["songs"].size()) << mod["nameMod"];
        // Compares position by position, so a song in the right mod but in the wrong place fails
        // too.
        for (size_t s = 0; s < mod["songs"].size(); ++s) EXPECT_EQ(table->mod[m].songs[s]->Name(), mod["songs"][s]);
    }
    // The game finds this mod by a fixed index, so reordering the mods in the manifest must not
    // move it.
    EXPECT_EQ(table->mod[SongTable::NewHotIndex].nameMod, SongTable::NewHotName);
    for (const json& entry : manifest_["songs"]) {
        std::optional<Song> song = Song::Load("Song/" + entry["nameJson"].get<std::string>());
        ASSERT_TRUE(song) << entry["nameJson"];
        EXPECT_EQ(song->nameSong, entry["nameSong"]);
        // Charts come from the second root, the generated Resources folder; the builder's own
        // output is in the first.
        EXPECT_TRUE(engine::Resources::Exists("Json/" + song->nameJson + "-easy")) << song->nameJson;
        // Its card shows its own cover.
        EXPECT_EQ(song->icon, "Covers/" + song->nameJson);
        EXPECT_TRUE(engine::Resources::Exists(song->icon)) << song->nameJson;
        EXPECT_EQ(song->music.isLocal, entry["builtIn"].get<bool>());
        // A JSON null in the manifest must become an empty optional, and a string a filled one.
        EXPECT_EQ(song->enemyAnimator.has_value(), entry["opponentSet"].is_string());
        EXPECT_EQ(song->customLevel.has_value(), entry["customLevel"].is_string());
        if (song->music.isLocal) {
            EXPECT_TRUE(engine::Resources::Exists(song->music.ResourcePath())) << song->nameJson;
            // A built-in song plays with no download, its opponent posing included.
            ASSERT_TRUE(song->enemyAnimator) << song->nameJson << " has no opponent set";
            EXPECT_TRUE(song->enemyAnimator->isLocal) << song->nameJson;
            EXPECT_TRUE(song->enemyAnimator->LoadObject<json>()["overrides"].is_object()) << song->nameJson;
        }
    }
    // Installed before the random pick, so that a warning logged while picking is caught.
    engine::LogCapture log;
    EXPECT_EQ(table->GetRandomSong().size(), SongTable::NewHotSize);
    EXPECT_FALSE(log.Contains(engine::LogLevel::Warning, "only")) << "the catalogue holds enough songs for New Hot";
}

TEST_F(GeneratedCatalogueTest, EveryRemoteAssetIsServedForBothPlatforms) {
    // Collects the root folders seen, so the final comparison fails if the loop skipped a kind
    // altogether. Without it, a catalogue with no remote stage would pass unnoticed.
    std::set<std::string> checked;
    for (const json& entry : manifest_["songs"]) {
        std::optional<Song> song = Song::Load("Song/" + entry["nameJson"].get<std::string>());
        ASSERT_TRUE(song);
        for (const std::optional<AssetPath>& record :
             {std::optional<AssetPath>(song->music), song->enemyAnimator, song->customLevel}) {
            // Absent assets have nothing to serve, and local ones ship with the game.
            if (!record || record->isLocal) continue;
            for (std::string_view platform : CatalogueBuilder::Platforms)
                EXPECT_TRUE(
                    fs::is_regular_file(server_.Path() / "server" / platform / record->rootFolder / record->remotePath))
                    << platform << " " << record->rootFolder << "/" << record->remotePath;
            checked.insert(record->rootFolder);
        }
    }
    EXPECT_EQ(checked, (std::set<std::string>{"Music", "Animator", "CustomLevel"}));
}

TEST_F(GeneratedCatalogueTest, ASongsRemoteAssetsDownloadAndLoadAsTheLevelAsksForThem) {
    // Points into manifest_, which lives as long as the test. The loop does not stop at a match,
    // so the last song that has all three remote assets is the one used.
    const json* chosen = nullptr;
    for (const json& entry : manifest_["songs"])
        if (!entry["builtIn"].get<bool>() && entry["opponentSet"].is_string() && entry["customLevel"].is_string())
            chosen = &entry;
    ASSERT_NE(chosen, nullptr) << "some remote song has an opponent set and a custom stage";
    std::optional<Song> song = Song::Load("Song/" + (*chosen)["nameJson"].get<std::string>());
    ASSERT_TRUE(song);

    int done = 0;
    // A success adds 1 and a failure 100, so three successes give exactly 3. With one failure the
    // sum reaches at least 100, for example 1 + 1 + 100 = 102, which ends the wait at once and
    // then fails the equality check.
    for (const AssetPath& record : {song->music, *song->enemyAnimator, *song->customLevel})
        record.Download([&done](bool inCache) { done += inCache ? 1 : 100; }, nullptr);
    ASSERT_TRUE(StepUntil([&] { return done >= 3; }));
    ASSERT_EQ(done, 3);

    // The music and the override set are asked for by their entry name inside the archive, while
    // the stage below needs none.
    engine::AudioClip music = song->music.LoadObject<engine::AudioClip>(song->music.remotePath + ".mp3");
    ASSERT_FALSE(music.IsEmpty());
    // Decoding the downloaded clip has to give the length the generator recorded, within a fifth
    // of a second, which also shows that the audio arrived whole.
    EXPECT_NEAR(music.Length(), (*chosen)["musicSeconds"].get<double>(), 0.2);

    json overrides = song->enemyAnimator->LoadObject<json>(song->enemyAnimator->remotePath + ".overrideController");
    ASSERT_TRUE(overrides.is_object());
    EXPECT_FALSE(overrides["overrides"].empty());

    engine::PrefabRef stage = song->customLevel->LoadObject<engine::PrefabRef>();
    ASSERT_NE(stage, nullptr);
    EXPECT_EQ(stage->Name(), song->customLevel->ShortName());
}

TEST_F(GeneratedCatalogueTest, SomeCustomStageCarriesASkeletalOpponent) {
    // Stays false if no stage has such a component, so the field checks below cannot pass merely
    // by never running.
    bool found = false;
    for (const auto& file : fs::directory_iterator(fs::path(BEATROAD_REMOTE_CONTENT_DIR) / "CustomLevel")) {
        json stage = json::parse(ReadText(file.path()));
        // Stages may leave out "children" or "components"; the empty default skips them. Only
        // direct children of the stage are searched, not deeper ones.
        for (const json& child : stage.value("children", json::array()))
            for (const json& component : child.value("components", json::array()))
                if (component["type"] == "EnemySkeletal") {
                    found = true;
                    for (const char* field : {"left", "right", "up", "down", "idle"})
                        EXPECT_TRUE(component[field].is_string()) << file.path() << " " << field;
                }
    }
    EXPECT_TRUE(found);
}

} // namespace
} // namespace game::test
