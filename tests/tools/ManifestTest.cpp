// The manifest lists every song with its catalogue facts and measured figures, in catalogue
// order, and refuses to be written without them.
#include "tools/content/Manifest.h"

#include <gtest/gtest.h>

namespace content {
namespace {

// The tests feed hand-made mods, songs, measured infos and preview stretches to the manifest
// builder, then read the resulting JSON field by field. Infos and previews are looked up by the
// song's nameJson, and whatever is lacking comes back as text in the problems list. The last test
// checks that a song's info survives the trip to JSON and back.
SongSource Song(const std::string& nameJson, bool builtIn) {
    SongSource song;
    song.nameJson = nameJson;
    song.nameSong = nameJson;
    song.bpm = 120;
    song.builtIn = builtIn;
    return song;
}

// Song b sits in two mods, a only in the unavailable one, and New Hot has no songs key, which must
// read as an empty list. The result is dereferenced unchecked, so this JSON has to stay valid.
ModList Mods() {
    return *ModList::FromJson(nlohmann::json::parse(R"({"mods": [
        {"nameMod": "First", "songs": ["b"]},
        {"nameMod": "New Hot"},
        {"nameMod": "Later", "songs": ["a", "b"], "available": false}]})"),
                              "mods.json");
}

TEST(Manifest, ListsSongsInCatalogueOrderWithTheirFacts) {
    SongSource a = Song("a", false);
    a.opponentSet = "dj-bot";
    SongSource tutorial = Song("tutorial", true);
    tutorial.nameSong = "Tutorial";
    tutorial.tutorial = true;
    // Given as a, b, tutorial but expected as b, a, tutorial: the mods' order decides, and the
    // tutorial, which no mod lists, comes last.
    std::vector<SongSource> songs = {a, Song("b", true), tutorial};
    std::map<std::string, SongInfo> infos = {
        {"a", {"a", 61.2345, 120}}, {"b", {"b", 90.0, 200}}, {"tutorial", {"tutorial", 73.0, 40}}};
    // The tutorial has no preview here, yet the problems list must stay empty.
    std::map<std::string, PreviewClip::Stretch> previews = {{"a", {"a", 16.00049, 14}}, {"b", {"b", 32, 12}}};
    std::vector<std::string> problems;
    nlohmann::json manifest = Manifest::Build(Mods(), songs, infos, previews, problems);
    EXPECT_TRUE(problems.empty());
    EXPECT_EQ(manifest["tutorial"], "tutorial");
    ASSERT_EQ(manifest["songs"].size(), 3u);
    EXPECT_EQ(manifest["songs"][0]["nameJson"], "b");
    // A song listed twice appears once, naming both its mods, even the unavailable one.
    EXPECT_EQ(manifest["songs"][0]["mods"], (nlohmann::json{"First", "Later"}));
    const nlohmann::json& first = manifest["songs"][1];
    EXPECT_EQ(first["nameJson"], "a");
    EXPECT_EQ(first["builtIn"], false);
    EXPECT_EQ(first["opponentSet"], "dj-bot");
    EXPECT_TRUE(first["customLevel"].is_null());
    // Seconds are rounded to three decimals: 61.2345 becomes 61.235, and the preview's start of
    // 16.00049 becomes 16.0.
    EXPECT_DOUBLE_EQ(first["musicSeconds"].get<double>(), 61.235);
    EXPECT_EQ(first["noteCount"], 120);
    EXPECT_EQ(first["chart"], "Json/a-easy");
    EXPECT_EQ(first["music"], "songs/a.mp3");
    EXPECT_EQ(first["preview"], (nlohmann::json{{"start", 16.0}, {"seconds", 14.0}, {"clip", "Preview/a"}}));
    EXPECT_EQ(first["cover"], "Covers/a");
    EXPECT_TRUE(manifest["songs"][2]["preview"].is_null()) << "the tutorial is in no song list";
    EXPECT_EQ(manifest["songs"][2]["mods"], nlohmann::json::array());
    EXPECT_EQ(manifest["mods"][2]["available"], false);
    EXPECT_EQ(manifest["mods"][1]["songs"], nlohmann::json::array());
}

TEST(Manifest, ASongWithoutGeneratedInfoOrPreviewIsAProblem) {
    std::vector<SongSource> songs = {Song("a", false), Song("b", true)};
    std::vector<std::string> problems;
    // Each song lacks one thing: a has a preview but no info, b an info but no preview. The
    // problems follow catalogue order, so b's comes first.
    Manifest::Build(Mods(), songs, {{"b", {"b", 90.0, 200}}}, {{"a", {"a", 10, 10}}}, problems);
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_EQ(problems[0], "no preview for song \"b\"");
    EXPECT_EQ(problems[1], "no generated info for song \"a\"");
}

TEST(SongInfo, RoundTripsAndRefusesIncompleteText) {
    SongInfo info{"a", 61.5, 120};
    std::optional<SongInfo> back = SongInfo::FromJson(info.ToJson());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->nameJson, "a");
    EXPECT_EQ(back->musicSeconds, 61.5);
    EXPECT_EQ(back->noteCount, 120);
    // Without musicSeconds the info is refused, not filled with a default.
    EXPECT_FALSE(SongInfo::FromJson(nlohmann::json{{"nameJson", "a"}, {"noteCount", 3}}));
    EXPECT_FALSE(SongInfo::FromJson(nlohmann::json::array()));
}

} // namespace
} // namespace content
