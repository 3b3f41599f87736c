// Song sources, styles and mods are authored by hand: mistakes are refused with a log line
// that names them, and the shipped content meets what the catalogue needs.
#include "engine/core/Log.h"
#include "tools/content/ModList.h"
#include "tools/content/SongFolder.h"
#include "tools/content/SongSource.h"
#include "tools/content/StyleBook.h"

#include <gtest/gtest.h>

#include <cctype>
#include <set>

namespace content {
namespace {

using engine::LogCapture;
using engine::LogLevel;
using nlohmann::json;

// The key, the opponent set, the custom level, the figure, the groove and the bassline are left
// out, and the source is still accepted. Its style "pop" is not in ValidStyles(), which does no
// harm: FromJson is given no style book, and the fit to a style is asked for apart, through
// StyleProblem.
json ValidSong() {
    return {{"nameSong", "Paper Kites"}, {"style", "pop"}, {"bpm", 120},
            {"lengthSeconds", 90},       {"seed", 7},      {"builtIn", true}};
}

TEST(SongSource, ReadsEveryField) {
    json source = ValidSong();
    source["key"] = "Bb";
    source["opponentSet"] = "dj-bot";
    source["customLevel"] = "neon-skyline";
    source["figure"] = "x..x..x...x.x...";
    source["groove"] = 2;
    // 0 is a real choice, the first bassline, so it must not be mixed up with the -1 that marks a
    // pick left open.
    source["bassline"] = 0;
    std::optional<SongSource> song = SongSource::FromJson(source, "paper-kites", "paper-kites.json");
    ASSERT_TRUE(song);
    EXPECT_EQ(song->nameJson, "paper-kites");
    EXPECT_EQ(song->nameSong, "Paper Kites");
    EXPECT_EQ(song->keyPitch, 10);
    EXPECT_EQ(song->seed, 7u);
    EXPECT_TRUE(song->builtIn);
    EXPECT_FALSE(song->tutorial);
    EXPECT_EQ(song->opponentSet, "dj-bot");
    EXPECT_EQ(song->customLevel, "neon-skyline");
    EXPECT_EQ(song->figure, "x..x..x...x.x...");
    EXPECT_EQ(song->groove, 2);
    EXPECT_EQ(song->bassline, 0);
    EXPECT_EQ(SongSource::FromJson(ValidSong(), "paper-kites", "paper-kites.json")->groove, -1) << "the seed picks";
}

struct BadSource {
    const char* name;
    const char* nameJson;
    json change; // merged over a valid source
    const char* logged;
};

class SongSourceErrors : public testing::TestWithParam<BadSource> {};

TEST_P(SongSourceErrors, AreRefusedWithTheReason) {
    const BadSource& bad = GetParam();
    json source = ValidSong();
    // This is a JSON merge patch: a value adds or replaces a key, while null removes it, which is
    // how noName gets a source without "nameSong".
    source.merge_patch(bad.change);
    LogCapture log;
    EXPECT_FALSE(SongSource::FromJson(source, bad.nameJson, "song.json"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, bad.logged)) << (log.Lines().empty() ? "" : log.Lines()[0].text);
}

// 59 and 301 lie one second outside the allowed lengths. Both bad figures have the full 16 steps,
// so they fail on their silent first step and on their letters, not on length. The tutorial needs
// its flag and its name together: each alone is refused, and remoteTutorial has both, so the
// built-in rule is what stops it. The empty patch of upperCaseFile leaves the source valid, and
// the chart name alone is at fault.
INSTANTIATE_TEST_SUITE_P(
    Cases, SongSourceErrors,
    testing::Values(
        BadSource{"noName", "paper-kites", {{"nameSong", nullptr}}, "\"nameSong\" is missing"},
        BadSource{"slow", "paper-kites", {{"bpm", 40}}, "\"bpm\" must be 60..180"},
        BadSource{"short", "paper-kites", {{"lengthSeconds", 59}}, "\"lengthSeconds\" must be 60..300"},
        BadSource{"long", "paper-kites", {{"lengthSeconds", 301}}, "\"lengthSeconds\" must be 60..300"},
        BadSource{"badKey", "paper-kites", {{"key", "H"}}, "\"key\" must be a note name"},
        BadSource{"wrongType", "paper-kites", {{"bpm", "fast"}}, "song.json"},
        BadSource{"upperCaseFile", "Paper-Kites", json::object(), "lower-case words"},
        BadSource{"tutorialFlagOnly", "paper-kites", {{"tutorial", true}}, "named \"Tutorial\""},
        BadSource{"tutorialNameOnly", "tutorial", {{"nameSong", "Tutorial"}}, "named \"Tutorial\""},
        BadSource{"figureOffTheDownbeat", "paper-kites", {{"figure", "..x...x...x.x..."}}, "\"figure\" must be"},
        BadSource{"figureOfOtherLetters", "paper-kites", {{"figure", "x-x-x-x-x-x-x-x-"}}, "\"figure\" must be"},
        BadSource{"remoteTutorial",
                  "tutorial",
                  {{"nameSong", "Tutorial"}, {"tutorial", true}, {"builtIn", false}},
                  "must be built in"}),
    [](const testing::TestParamInfo<BadSource>& param) { return std::string(param.param.name); });

// Three grooves and three basslines are the least a style may have, so a case that shortens either
// list breaks the rule. Each pattern has 16 steps; in a bassline a digit starts a note and a dash
// holds it. No intro groove is given, which the intro test below relies on.
json ValidStyles() {
    return json::parse(R"({"styles": {"plain": {
        "scale": "minor", "key": "A", "drumKits": [25, 24],
        "grooves": [{"kick": "x...x...x...x...", "hat": "x.x.x.x.x.x.x.x."},
                    {"kick": "x.......x.......", "snare": "....x.......x..."},
                    {"kick": "x..x..x.........", "ride": "x.x.x.x.x.x.x.x."}],
        "chorusDrums": {"openHat": "..x...x...x...x."},
        "basslines": ["0-------2-------", "0.0.0.0.2.2.3.3.", "0---0---2---1---"],
        "bass": {"program": 33, "octave": 2},
        "pad": {"program": 89, "pattern": "x---------------"},
        "counter": {"program": 73, "octave": 6},
        "player": {"program": 0, "octave": 5},
        "opponent": {"program": 62},
        "progressions": [[0, 5, 2, 6]]}}})");
}

TEST(StyleBook, ReadsAStyle) {
    std::optional<StyleBook> book = StyleBook::FromJson(ValidStyles(), "styles.json");
    ASSERT_TRUE(book);
    const Style* style = book->Find("plain");
    ASSERT_NE(style, nullptr);
    EXPECT_EQ(style->keyPitch, 9);
    // The scale's name is turned into semitones above the key note, here those of natural minor.
    // The key itself, A, is 9 semitones above C.
    EXPECT_EQ(style->scale, (std::vector<int>{0, 2, 3, 5, 7, 8, 10}));
    ASSERT_EQ(style->grooves.size(), 3u);
    EXPECT_EQ(style->grooves[0].size(), 2u);
    EXPECT_EQ(style->basslines.at(1), "0.0.0.0.2.2.3.3.");
    EXPECT_EQ(style->drumKits, (std::vector<int>{25, 24}));
    EXPECT_EQ(style->counter.octave, 6);
    EXPECT_EQ(style->player.octave, 5);
    EXPECT_EQ(book->Find("missing"), nullptr);
}

TEST(StyleBook, IntroWithoutOwnGrooveKeepsOnlyTheTimeKeepers) {
    std::optional<StyleBook> book = StyleBook::FromJson(ValidStyles(), "styles.json");
    ASSERT_TRUE(book);
    const Style& style = *book->Find("plain");
    ASSERT_EQ(style.introDrums.size(), 2u);
    // The first groove's kick hits steps 0, 4, 8 and 12, while this intro line hits just 0 and 8.
    // With two lines in all, no snare has come along. Key 42 below is the closed hi-hat of General
    // MIDI.
    EXPECT_EQ(style.introDrums[0].pattern, "x.......x.......");
    EXPECT_EQ(style.introDrums[1].key, 42); // the hat
}

// `field` is a pointer relative to the "plain" style, not to the whole document, and `logged` is a
// piece of the expected error.
struct BadStyle {
    const char* name;
    json::json_pointer field;
    json value;
    const char* logged;
};

class StyleErrors : public testing::TestWithParam<BadStyle> {};

TEST_P(StyleErrors, AreRefusedWithTheReason) {
    const BadStyle& bad = GetParam();
    json styles = ValidStyles();
    // The joined pointer reads, for example, /styles/plain/grooves/1/gong. Writing through it
    // creates a key that is not there yet, so the same line can replace a pattern or add the
    // unknown drum.
    styles[json::json_pointer("/styles/plain") / bad.field] = bad.value;
    LogCapture log;
    EXPECT_FALSE(StyleBook::FromJson(styles, "styles.json"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, bad.logged)) << (log.Lines().empty() ? "" : log.Lines()[0].text);
}

// heldIntoBar opens with a dash, and its bar has no earlier note to hold. sameVoices gives the
// opponent program 0, which is the player's. 128 and 7 are the first values past their ranges. An
// empty list of kits counts as a missing one.
INSTANTIATE_TEST_SUITE_P(
    Cases, StyleErrors,
    testing::Values(BadStyle{"shortPattern", json::json_pointer("/grooves/0/kick"), "x...x...", "must have 16 steps"},
                    BadStyle{"badLetter", json::json_pointer("/basslines/1"), "0---5---0---2---", "may only use"},
                    BadStyle{"heldIntoBar", json::json_pointer("/basslines/2"), "----0---2---1---", "cannot hold"},
                    BadStyle{"unknownDrum", json::json_pointer("/grooves/1/gong"), "x...............",
                             "unknown drum \"gong\""},
                    BadStyle{"twoGrooves", json::json_pointer("/grooves"), json::parse(R"([{"kick": "x..............."},
                             {"kick": "x..............."}])"),
                             "at least 3 drum grooves"},
                    BadStyle{"oneBassline", json::json_pointer("/basslines"), json::parse(R"(["0---------------"])"),
                             "at least 3 bass patterns"},
                    BadStyle{"noKits", json::json_pointer("/drumKits"), json::array(), "missing \"drumKits\""},
                    BadStyle{"sameVoices", json::json_pointer("/opponent/program"), 0, "different programs"},
                    BadStyle{"programRange", json::json_pointer("/pad/program"), 128, "pad.program must be 0..127"},
                    BadStyle{"badDegree", json::json_pointer("/progressions/0/1"), 7, "degrees must be 0..6"},
                    BadStyle{"badScale", json::json_pointer("/scale"), "lydian", "scale must be one of"}),
    [](const testing::TestParamInfo<BadStyle>& param) { return std::string(param.param.name); });

TEST(SongSource, PicksOnlyWhatItsStyleHas) {
    std::optional<StyleBook> book = StyleBook::FromJson(ValidStyles(), "styles.json");
    ASSERT_TRUE(book);
    const Style& style = *book->Find("plain");
    SongSource song = *SongSource::FromJson(ValidSong(), "paper-kites", "paper-kites.json");
    // An empty text means the song fits. Groove and bassline have not been chosen yet, and an open
    // choice passes.
    EXPECT_EQ(song.StyleProblem(style), "");
    song.groove = 2;
    song.bassline = 2;
    EXPECT_EQ(song.StyleProblem(style), "");
    // With three grooves the highest index is 2, so 3 is the first one refused.
    song.groove = 3;
    EXPECT_NE(song.StyleProblem(style).find("\"groove\" must be 0..2"), std::string::npos);
    // The groove goes back to an open choice, so that the bassline is the one thing left to
    // report.
    song.groove = -1;
    song.bassline = 5;
    EXPECT_NE(song.StyleProblem(style).find("\"bassline\" must be 0..2"), std::string::npos);
}

TEST(StyleBook, KeyNames) {
    EXPECT_EQ(StyleBook::KeyPitch("C"), 0);
    EXPECT_EQ(StyleBook::KeyPitch("F#"), 6);
    // A flat goes down one semitone and wraps within the octave: C is 0, so Cb becomes 11. It
    // cannot be -1, which is kept for names that cannot be read.
    EXPECT_EQ(StyleBook::KeyPitch("Cb"), 11);
    EXPECT_EQ(StyleBook::KeyPitch("Bb"), 10);
    EXPECT_EQ(StyleBook::KeyPitch("H"), -1);
    EXPECT_EQ(StyleBook::KeyPitch("C+"), -1);
    EXPECT_EQ(StyleBook::KeyPitch(""), -1);
}

// A catalogue of songs "s0".."s<n-1>" and a tutorial, with the first `builtIn` built in.
std::vector<SongSource> Catalogue(int count) {
    std::vector<SongSource> songs;
    for (int i = 0; i < count; ++i) {
        SongSource song;
        song.nameJson = "s" + std::to_string(i);
        // Apart from the tutorial, s0 alone is built in. Mods() lists it first in the first mod,
        // the place where a song must be built in; s1, second in that mod, need not be.
        song.builtIn = i == 0;
        songs.push_back(song);
    }
    SongSource tutorial;
    tutorial.nameJson = "tutorial";
    tutorial.tutorial = true;
    tutorial.builtIn = true;
    songs.push_back(tutorial);
    return songs;
}

json Mods(int count) {
    json first = json::array(), rest = json::array();
    // s0 and s1 go to the first mod and the others to the last, so Mods(20) lists 2 and 18 songs.
    for (int i = 0; i < count; ++i) (i < 2 ? first : rest).push_back("s" + std::to_string(i));
    // Validate checks places and flags: "New Hot" must be at index 1 and the last mod must be
    // marked not available. The first two leave "available" out, which counts as available, and an
    // empty "New Hot" is accepted.
    return {{"mods",
             {{{"nameMod", "First"}, {"songs", first}},
              {{"nameMod", "New Hot"}, {"songs", json::array()}},
              {{"nameMod", "Later"}, {"songs", rest}, {"available", false}}}}};
}

std::vector<std::string> Problems(const json& mods, const std::vector<SongSource>& songs) {
    std::optional<ModList> list = ModList::FromJson(mods, "mods.json");
    // ASSERT_TRUE cannot be used in a function that returns a value. A list that could not be read
    // comes back as one problem, so a caller does not take it for a sound one.
    EXPECT_TRUE(list);
    return list ? list->Validate(songs) : std::vector<std::string>{"unreadable"};
}

TEST(ModList, ASoundCatalogueHasNoProblems) { EXPECT_TRUE(Problems(Mods(20), Catalogue(20)).empty()); }

struct BadMods {
    const char* name;
    json::json_pointer field;
    json value;
    const char* problem;
};

class ModErrors : public testing::TestWithParam<BadMods> {};

TEST_P(ModErrors, AreFound) {
    const BadMods& bad = GetParam();
    json mods = Mods(20);
    mods[bad.field] = bad.value;
    std::vector<std::string> problems = Problems(mods, Catalogue(20));
    bool found = false;
    // One change can cause several problems: writing "ghost" over s0 also leaves s0 in no mod. It
    // is enough that the expected problem is among them.
    for (const std::string& problem : problems) found = found || problem.find(bad.problem) != std::string::npos;
    EXPECT_TRUE(found) << bad.problem;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ModErrors,
    testing::Values(
        BadMods{"newHotMoved", json::json_pointer("/mods/1/nameMod"), "Fresh", "index 1 must be named"},
        BadMods{"lastAvailable", json::json_pointer("/mods/2/available"), true, "must be marked not available"},
        BadMods{"middleUnavailable", json::json_pointer("/mods/0/available"), false, "must be available"},
        BadMods{"unknownSong", json::json_pointer("/mods/0/songs/0"), "ghost", "\"ghost\", which has no song"},
        BadMods{"tutorialListed", json::json_pointer("/mods/2/songs/0"), "tutorial", "the tutorial song"},
        BadMods{"twiceInAMod", json::json_pointer("/mods/0/songs/1"), "s0", "twice"},
        BadMods{"starterNotBuiltIn", json::json_pointer("/mods/0/songs/0"), "s1", "must be built in"},
        BadMods{"sameName", json::json_pointer("/mods/2/nameMod"), "First", "two mods are named"}),
    [](const testing::TestParamInfo<BadMods>& param) { return std::string(param.param.name); });

TEST(ModList, NewHotNeedsTwentySongsToDrawFrom) {
    // Nineteen songs and the tutorial make 20 entries, yet the shortage is reported: the tutorial
    // does not count towards the 20. It is in no mod either, and that is no problem.
    std::vector<std::string> problems = Problems(Mods(19), Catalogue(19));
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("draws 20 songs"), std::string::npos) << problems[0];
}

TEST(ModList, EverySongIsInAMod) {
    // The catalogue runs to s20 while the mods stop at s19.
    std::vector<std::string> problems = Problems(Mods(20), Catalogue(21));
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("\"s20\" is in no mod"), std::string::npos) << problems[0];
}

// The game's authoring step derives a display name from the chart name; the content keeps to
// it so the stored keys ("ScoreKey_" + name, ...) stay the same if a song is re-derived.
std::string DisplayNameOf(const std::string& nameJson) {
    std::string name = nameJson;
    for (size_t i = 0; i < name.size(); ++i) {
        // The dash is replaced before the next letter is looked at, so that letter finds a space
        // in front of it and becomes a capital: "paper-kites" gives "Paper Kites".
        if (name[i] == '-') name[i] = ' ';
        if (i == 0 || name[i - 1] == ' ' || name[i - 1] == '-') name[i] = static_cast<char>(std::toupper(name[i]));
    }
    return name;
}

TEST(ShippedContent, HoldsTheCatalogueTheGameNeeds) {
    std::optional<SongFolder> folder = SongFolder::Load(BEATROAD_SONGS_DIR);
    ASSERT_TRUE(folder);
    const std::vector<Mod>& mods = folder->Mods().Mods();
    EXPECT_GE(mods.size(), 5u);
    EXPECT_EQ(mods[1].nameMod, ModList::kNewHot);
    EXPECT_LE(mods[1].songs.size(), 2u);
    int tutorials = 0;
    std::set<std::string> names;
    for (const SongSource& song : folder->Songs()) {
        EXPECT_EQ(song.nameSong, DisplayNameOf(song.nameJson));
        // insert reports false for a name already in the set, so two songs with one display name
        // fail here; they would share their stored keys.
        EXPECT_TRUE(names.insert(song.nameSong).second) << song.nameSong;
        if (song.tutorial) {
            ++tutorials;
            EXPECT_EQ(song.nameJson, "tutorial");
        }
    }
    EXPECT_EQ(tutorials, 1);
    EXPECT_GE(folder->Songs().size(), 25u); // 24 songs and the tutorial
}

} // namespace
} // namespace content
