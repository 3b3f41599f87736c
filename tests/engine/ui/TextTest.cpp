/*
 * Checks how text with sprite tags is cut into runs, first through the parser alone and then
 * through a label component. The table cases turn the runs back into short strings, so that a
 * whole split is compared in one step. The label case goes in through SetText and reads the runs,
 * their text and their sprites back.
 */
#include "engine/ui/Text.h"
#include "engine/ui/TextRun.h"

#include "UiFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine::test {
namespace {

// Runs written compactly: plain text as itself, sprite runs as "#N".
std::vector<std::string> Describe(std::string_view text) {
    std::vector<TextRun> runs;
    // TextOf below must be given the same text that is parsed here.
    ParseTextRuns(text, runs);
    std::vector<std::string> out;
    for (const TextRun& run : runs)
        out.push_back(run.kind == TextRun::Kind::Sprite ? "#" + std::to_string(run.spriteIndex)
                                                        : std::string(run.TextOf(text)));
    return out;
}

struct ParseCase {
    const char* text;
    std::vector<std::string> runs;
};

// A tag needs digits and nothing else between = and >: 007 gives 7, while -1 or a leading space
// leaves the tag as text.
const ParseCase kCases[] = {
    {"Score: 12", {"Score: 12"}},
    {"", {}},
    {"+30<sprite=0>", {"+30", "#0"}},
    {"<sprite=0>200", {"#0", "200"}},
    {"<sprite=3>", {"#3"}},
    {"a<sprite=1><sprite=12>b<sprite=0>", {"a", "#1", "#12", "b", "#0"}},
    {"<sprite=007>", {"#7"}},
    // Not tags: they stay in the plain text around them.
    {"x<sprite=>y", {"x<sprite=>y"}},
    {"x<sprite=a>y", {"x<sprite=a>y"}},
    {"x<sprite=-1>y", {"x<sprite=-1>y"}},
    {"x<sprite= 1>y", {"x<sprite= 1>y"}},
    {"x<sprite=2", {"x<sprite=2"}},
    {"<sprite=99999999999>", {"<sprite=99999999999>"}},
    {"<sprite 0>", {"<sprite 0>"}},
    {"<b>+5</b>", {"<b>+5</b>"}},
    {"<<sprite=4>>", {"<", "#4", ">"}},
    {"<sprite=<sprite=5>", {"<sprite=", "#5"}},
};

TEST(TextRuns, SplitsPlainTextAndSpriteTags) {
    for (const ParseCase& c : kCases) EXPECT_EQ(Describe(c.text), c.runs) << c.text;
}

TEST(Text, LabelKeepsItsRunsAndSpriteSet) {
    UiFixture f;
    Text& label = f.MakeRect("DiamondLabel", {0, 0, 300, 80}).AddComponent<Text>();
    SpriteRef diamond = MakeSprite("Sprites/diamond.svg", {64, 64});
    label.SetSpriteSet({diamond});
    // The set holds one sprite, so index 1 still makes a run but its lookup gives null.
    label.SetText("+30<sprite=0><sprite=1>");
    ASSERT_EQ(label.Runs().size(), 3u);
    EXPECT_EQ(label.RunText(label.Runs()[0]), "+30");
    EXPECT_EQ(label.SpriteAt(label.Runs()[1].spriteIndex), diamond);
    EXPECT_EQ(label.SpriteAt(label.Runs()[2].spriteIndex), nullptr) << "outside the set: drawn as nothing";
    // A second SetText replaces the runs: three become one, not four.
    label.SetText("Score: 5");
    ASSERT_EQ(label.Runs().size(), 1u);
    EXPECT_EQ(label.RunText(label.Runs()[0]), "Score: 5");
    EXPECT_FALSE(label.RaycastTarget()) << "labels do not take taps from the widgets below them";
}

} // namespace
} // namespace engine::test
