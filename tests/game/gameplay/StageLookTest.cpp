/*
 * Checks how a stage's look is read from JSON and chosen for a mod. FromJson is strict: one bad
 * field refuses the whole look and logs an error. ForLevel in turn still gives a look when the
 * file or the mod is not found, and logs which of the two it was. The last test runs the shipped
 * catalogue against the shipped looks, so a change to either set of data can fail it without any
 * change to the code.
 */
#include "game/gameplay/StageLook.h"

#include "game/catalogue/SongTable.h"

#include "engine/assets/Resources.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace game::test {
namespace {

using json = nlohmann::json;

TEST(StageLookTest, ParsesHexColoursWithAndWithoutAlpha) {
    struct Case {
        const char* text;
        std::optional<engine::Color> color;
    };
    // Six digits give an opaque colour, and with eight the last pair is alpha: 80 is 128, hence
    // 128 / 255. Both letter cases are accepted.
    const Case cases[] = {
        {"#ff0000", engine::Color(1, 0, 0, 1)},
        {"#00FF0080", engine::Color(0, 1, 0, 128.0f / 255)},
        {"#00000000", engine::Color::Clear()},
        {"ff0000", std::nullopt},   // no '#'
        {"#ff000", std::nullopt},   // a digit short
        {"#ff00000", std::nullopt}, // neither six nor eight digits
        {"#ff00g0", std::nullopt},  // not hex
        {"#+f0000", std::nullopt},  // a sign is not a digit
        {"", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(StageLook::ParseColor(c.text), c.color) << c.text;
}

// Builds a new object on each call, so a test can spoil one field without affecting the next case.
// It leaves out booth, opponent and opponentIcon, which a look may omit.
json ValidLook() {
    return json::parse(R"({"backdrops": ["forest"], "sky": "#102030", "road": "#ffffff",
                           "lights": ["#ff0000", "#0000ff"], "beam": "#ffffff80"})");
}

TEST(StageLookTest, ReadsALookAndRefusesOneWithAMissingOrWrongField) {
    std::optional<StageLook> look = StageLook::FromJson(ValidLook(), "test");
    ASSERT_TRUE(look);
    EXPECT_EQ(look->backdrops, std::vector<std::string>{"forest"});
    EXPECT_EQ(look->lights[1], engine::Color(0, 0, 1));
    EXPECT_TRUE(look->HasBeams());
    EXPECT_EQ(look->booth, StageLook::Plain().booth) << "the plain look's when not named";

    json named = ValidLook();
    named["booth"] = "Art/booth-garage.svg";
    named["opponent"] = "Art/opponent-rocker";
    named["opponentIcon"] = "Art/icon-opponent-rocker.svg";
    look = StageLook::FromJson(named, "test");
    ASSERT_TRUE(look);
    EXPECT_EQ(look->booth, "Art/booth-garage.svg");
    EXPECT_EQ(look->opponent, "Art/opponent-rocker");
    EXPECT_EQ(look->opponentIcon, "Art/icon-opponent-rocker.svg");

    // The values are JSON source, so a row can hold a wrong type or null as well as a wrong text.
    // One light is too few where two are accepted, and art paths may neither climb out with ".."
    // nor start at the root.
    const char* broken[][2] = {
        {"backdrops", "[]"},
        {"backdrops", R"([""])"},
        {"backdrops", "\"forest\""},
        {"sky", "\"blue\""},
        {"road", "[1, 1, 1]"},
        {"beam", "null"},
        {"lights", R"(["#ff0000"])"},
        {"lights", R"(["#ff0000", 3])"},
        {"booth", "3"},
        {"opponent", R"("../secrets")"},
        {"opponentIcon", R"("/etc/passwd")"},
    };
    for (const auto& [field, value] : broken) {
        json bad = ValidLook();
        bad[field] = json::parse(value);
        engine::LogCapture log;
        EXPECT_FALSE(StageLook::FromJson(bad, "test")) << field << " = " << value;
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "stage: test:")) << field;
    }
    // Leaving out a required field refuses the look, unlike leaving out the booth, which is filled
    // in from the plain look.
    json missing = ValidLook();
    missing.erase("sky");
    EXPECT_FALSE(StageLook::FromJson(missing, "test"));
}

// The two fallbacks differ: a missing looks file is an error and gives the plain look, while an
// unknown mod is a warning and gives the fallback of the file that was read.
TEST(StageLookTest, ALevelWithoutALookOfItsOwnFallsBackAndSaysWhy) {
    {
        engine::LogCapture log;
        EXPECT_EQ(StageLook::ForLevel("Starter Beats", "No/such-looks"), StageLook::Plain());
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "stage: \"No/such-looks\" is missing"));
    }
    // Taken before the next capture opens, so the warning checked there belongs to the unknown
    // mod's lookup.
    const StageLook fallback = StageLook::ForLevel("");
    {
        engine::LogCapture log;
        EXPECT_EQ(StageLook::ForLevel("A Mod Nobody Made"), fallback);
        EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "no look for the mod \"A Mod Nobody Made\""));
    }
}

// The catalogue and the looks are authored apart: every mod the game lists has a look of its
// own, no two alike, drawn from backdrops that exist.
TEST(StageLookTest, EveryModOfTheCatalogueHasItsOwnLookOnExistingBackdrops) {
    std::optional<SongTable> table = SongTable::Load(SongTable::ResourcePath);
    ASSERT_TRUE(table);
    ASSERT_FALSE(table->mod.empty());
    const StageLook fallback = StageLook::ForLevel("");
    std::vector<StageLook> looks;
    for (const SongTable::Mod& mod : table->mod) {
        engine::LogCapture log;
        StageLook look = StageLook::ForLevel(mod.nameMod);
        // The streamed message is evaluated only when the expectation fails, which is when there
        // is a first line to read.
        EXPECT_TRUE(log.Lines().empty()) << mod.nameMod << ": " << log.Lines().front().text;
        EXPECT_NE(look, fallback) << mod.nameMod;
        // Compares with the looks gathered so far, so each pair of mods is compared once.
        for (const StageLook& other : looks) EXPECT_NE(look, other) << mod.nameMod << " looks like another mod";
        for (const std::string& backdrop : look.backdrops)
            EXPECT_TRUE(engine::Resources::Locate("Backgrounds/" + backdrop + ".svg"))
                << mod.nameMod << ": " << backdrop;
        looks.push_back(std::move(look));
    }
}

} // namespace
} // namespace game::test
