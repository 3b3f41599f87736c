// Covers: in their pack's colours, with their style's motif, the title set in type; no two alike.
#include "tools/content/CoverArt.h"
#include "tools/content/SongFolder.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <optional>
#include <regex>
#include <set>

namespace content {
namespace {

// The tests pick a palette out of a small table of looks, draw covers from it as SVG text, and
// search that text for colours and shapes without rendering it. Hand-made songs vary one property
// at a time, while the last test also draws the songs of the real folder. They share one font, and
// each palette must be found before a cover can be drawn.
const nlohmann::json kLooks = nlohmann::json::parse(R"({
    "default": {"sky": "#0f0a1f", "road": "#ffffff", "lights": ["#c24af5", "#00d6ff"]},
    "mods": {"Neon Nights": {"sky": "#090018", "road": "#d8a4ff", "lights": ["#ff3df0", "#00e5ff"]},
             "Broken": {"sky": "blue", "road": "#ffffff", "lights": ["#ffffff"]}}})");

// Loaded once, on first use, and kept for the rest of the run. A font that cannot be loaded aborts
// the whole test program instead of failing one test.
const TitleType& Type() {
    static const std::optional<TitleType> type = TitleType::Load(BEATROAD_COVER_FONT);
    if (!type) std::abort();
    return *type;
}

SongSource Song(const std::string& name, const std::string& style, std::uint64_t seed) {
    SongSource song;
    song.nameJson = name;
    song.nameSong = name;
    song.style = style;
    song.seed = seed;
    return song;
}

TEST(CoverArt, WearsItsPacksColoursOrTheDefaultLook) {
    const std::optional<CoverArt::Palette> neon = CoverArt::Palette::FromLooks(kLooks, "Neon Nights");
    ASSERT_TRUE(neon);
    EXPECT_EQ(neon->sky, "#090018");
    EXPECT_EQ(neon->lightA, "#ff3df0");
    EXPECT_EQ(neon->lightB, "#00e5ff");
    EXPECT_EQ(neon->road, "#d8a4ff");
    EXPECT_EQ(CoverArt::Palette::FromLooks(kLooks, "")->sky, "#0f0a1f") << "the tutorial";
    EXPECT_EQ(CoverArt::Palette::FromLooks(kLooks, "No Such Pack")->sky, "#0f0a1f");
    // Broken differs from the valid looks in two ways, a sky that is not #rrggbb and a single
    // light. A pack that is listed but malformed yields no palette, whereas an unlisted one falls
    // back to the default.
    EXPECT_FALSE(CoverArt::Palette::FromLooks(kLooks, "Broken"));
    // With no default entry there is nothing to fall back on.
    EXPECT_FALSE(CoverArt::Palette::FromLooks(nlohmann::json::object(), ""));
}

TEST(CoverArt, SetsTheTitleInTypeAndUsesOnlyWhatTheRasteriserDraws) {
    const CoverArt::Palette palette = *CoverArt::Palette::FromLooks(kLooks, "Neon Nights");
    for (const char* style :
         {"pop", "funk", "chiptune", "synthwave", "rock", "lounge", "epic", "rainbow", "tutorial"}) {
        const std::string svg = CoverArt::Svg(Song("Thunder Bucket", style, 5), 0, palette, Type());
        EXPECT_EQ(
            svg.find("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\" viewBox=\"0 0 256 256\">"),
            0u)
            << style;
        EXPECT_EQ(svg.find("<text"), std::string::npos) << "letters are shapes";
        // Neon Nights contains no #ffffff, so this white cannot come from the pack's colours.
        EXPECT_NE(svg.find("fill=\"#ffffff\""), std::string::npos);
        EXPECT_TRUE(svg.find("#ff3df0") != std::string::npos || svg.find("#00e5ff") != std::string::npos)
            << style << ": the pack's lights";
        EXPECT_EQ(svg.find("#c24af5"), std::string::npos) << style << ": not the default look's";
        // The title's glyphs: outlines of closed contours.
        static const std::regex glyphs("<path d=\"M[-0-9.,LQCZM ]+Z\" fill=\"#ffffff\"/>");
        // One path is enough: its data may hold only numbers and M, L, Q, C and Z commands, and
        // must end by closing its contour.
        EXPECT_TRUE(std::regex_search(svg, glyphs)) << style;
    }
}

TEST(CoverArt, TypeMeasuresAndOutlinesText) {
    EXPECT_NEAR(Type().Width("Laser Lagoon", 40), 2 * Type().Width("Laser Lagoon", 20), 1e-6);
    EXPECT_GT(Type().Width("WW", 20), Type().Width("ii", 20));
    EXPECT_EQ(Type().Path(" ", 20, 0, 0), "") << "a space has no outline";
    EXPECT_EQ(Type().Path("O", 20, 0, 0).find('M'), 0u);
    // The capture has to exist before the failing load, or the error would be logged unseen.
    engine::LogCapture log;
    EXPECT_FALSE(TitleType::Load("/nonexistent/font.ttf"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "cannot read the font /nonexistent/font.ttf"));
}

TEST(CoverArt, NoTwoShippedCoversAreAlike) {
    const std::optional<SongFolder> folder = SongFolder::Load(BEATROAD_SONGS_DIR);
    ASSERT_TRUE(folder);
    // Every song gets the same palette, so colours of different packs cannot be what tells two
    // covers apart.
    const CoverArt::Palette palette = *CoverArt::Palette::FromLooks(kLooks, "");
    std::set<std::string> covers;
    std::map<std::string, int> variants;
    for (const SongSource& song : folder->Songs())
        covers.insert(CoverArt::Svg(song, variants[song.style]++, palette, Type()));
    // The set keeps identical SVG text once, so a single repeated cover leaves it one short of the
    // song count.
    EXPECT_EQ(covers.size(), folder->Songs().size());
    // Two songs of one style, the same seed: their places among the style's songs set them apart.
    EXPECT_NE(CoverArt::Svg(Song("A", "rock", 1), 0, palette, Type()),
              CoverArt::Svg(Song("A", "rock", 1), 1, palette, Type()));
}

} // namespace
} // namespace content
