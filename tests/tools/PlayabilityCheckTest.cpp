// The play rules catch the charts a player could not survive or could not play through.
#include "tools/content/PlayabilityCheck.h"
#include "tools/content/PlayRules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace content {
namespace {

constexpr bool P = true;  // player note
constexpr bool O = false; // opponent note
constexpr double kMusic = 60.0;

struct RuleCase {
    const char* name;
    std::vector<TimelineNote> timeline;
    std::vector<std::string> expected; // a fragment of each expected problem; none: playable
};

std::string Joined(const std::vector<std::string>& problems) {
    std::string all;
    for (const std::string& problem : problems) all += problem + "\n";
    return all;
}

class Rules : public testing::TestWithParam<RuleCase> {};

TEST_P(Rules, ReportsExactlyTheBrokenRules) {
    const RuleCase& rule = GetParam();
    std::vector<std::string> problems = PlayabilityCheck::Check(rule.timeline, kMusic);
    ASSERT_EQ(problems.size(), rule.expected.size()) << Joined(problems);
    for (size_t i = 0; i < problems.size(); ++i)
        EXPECT_NE(problems[i].find(rule.expected[i]), std::string::npos) << problems[i];
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Rules,
    testing::Values(
        RuleCase{"playable", {{4.0, 1, P}, {4.5, 2, P}, {5.0, 0, O}, {5.5, 3, O}, {6.0, 2, P}, {6.2, 1, P}}, {}},
        RuleCase{"tooEarly", {{2.0, 1, P}, {4.0, 1, P}}, {"first note"}},
        RuleCase{"tooLate", {{10.0, 1, P}, {kMusic - 1.0, 1, P}}, {"last note"}},
        RuleCase{"laneOutOfRange", {{5.0, 4, O}}, {"lane 4"}},
        RuleCase{"threeOpponentLanesInHalfASecond", {{5.0, 0, O}, {5.25, 1, O}, {5.5, 3, O}}, {"3 lanes within 0.5 s"}},
        RuleCase{"allLanesInASweep", {{5.0, 1, O}, {5.0, 2, O}, {5.58, 0, O}, {5.58, 3, O}}, {"all lanes"}},
        // An edge lane closed right after its neighbour leaves no way off, but a player who sees
        // it coming on Normal does not stand there.
        RuleCase{"edgeLaneSeenInTime", {{5.0, 1, O}, {5.46, 0, O}}, {}},
        RuleCase{"neighboursAtOnceOnTheEdge", {{5.0, 0, O}, {5.0, 1, O}}, {}},
        // The player's line ends on the edge; the neighbour then streams so that only a hero
        // who crossed at once gets past the chord that closes the edge 2.6 s later: seeing it
        // 1.75 s ahead is too late.
        RuleCase{"closedLongAfterTheChoice",
                 {{5.0, 0, P},
                  {5.8, 1, O},
                  {6.1, 1, O},
                  {6.4, 1, O},
                  {6.7, 1, O},
                  {7.0, 1, O},
                  {7.3, 1, O},
                  {7.6, 1, O},
                  {7.6, 0, O}},
                 {"sees the arrows 1.75 s ahead is caught"}},
        // Striking both player arrows keeps the hero on the left; one that misses the second
        // stands in the middle of the road when two lanes close around it.
        RuleCase{
            "missIsBoxedIn", {{4.8, 1, P}, {5.0, 0, P}, {5.25, 1, O}, {5.25, 2, O}}, {"5.000 s: a hero that misses"}},
        RuleCase{"missHasTimeToRecover", {{4.8, 1, P}, {5.0, 0, P}, {5.6, 1, O}, {5.6, 2, O}}, {}},
        RuleCase{"playerJumpTooFar", {{5.0, 0, P}, {5.5, 3, P}}, {"jumps 3 lanes"}},
        RuleCase{"fastPlayerNotesSkipALane", {{5.0, 0, P}, {5.3, 2, P}}, {"jumps 2 lanes"}},
        RuleCase{"playerChord", {{5.0, 1, P}, {5.0, 2, P}}, {"same time", "cannot strike"}},
        RuleCase{"opponentNotesTooClose", {{5.0, 0, O}, {5.1, 1, O}}, {"apart"}},
        // A run of sixteenths stays on one lane and no closer than a sixteenth at 150 bpm.
        RuleCase{"playerRunOnOneLane", {{5.0, 2, P}, {5.1, 2, P}, {5.2, 2, P}}, {}},
        RuleCase{"playerRunTooFast", {{5.0, 2, P}, {5.09, 2, P}}, {"player notes only 0.090 s apart"}},
        RuleCase{"playerRunChangesLane", {{5.0, 2, P}, {5.12, 1, P}}, {"jumps 1 lanes"}},
        RuleCase{"cannotStrikeAcrossAnOpponentArrow", {{5.0, 0, P}, {5.3, 1, O}, {5.6, 3, P}}, {"cannot strike"}},
        RuleCase{"sidesCloseTooFast",
                 {{5.0, 2, O}, {5.0, 3, O}, {5.3, 0, O}, {5.3, 1, O}},
                 {"4 lanes within 0.5 s", "cannot escape"}}),
    [](const testing::TestParamInfo<RuleCase>& param) { return std::string(param.param.name); });

TEST(PlayerJump, NeighboursForFastNotesLongerJumpsWithTime) {
    using PlayRules::MaxPlayerJump;
    EXPECT_EQ(MaxPlayerJump(0.1), 0);
    EXPECT_EQ(MaxPlayerJump(0.2), 1);
    EXPECT_EQ(MaxPlayerJump(0.3), 1);
    EXPECT_EQ(MaxPlayerJump(0.4), 2);
    EXPECT_EQ(MaxPlayerJump(0.6), 3);
    EXPECT_EQ(MaxPlayerJump(5.0), 3);
}

TEST(FirstTrap, AWallOfFourLanesKillsWhenItArrives) {
    std::vector<TimelineNote> wall = {{5.0, 0, O}, {5.0, 1, O}, {5.0, 2, O}, {5.0, 3, O}};
    std::optional<double> trap = PlayabilityCheck::FirstTrap(wall, PlayabilityCheck::Goal::Survive);
    ASSERT_TRUE(trap);
    EXPECT_NEAR(*trap, 5.0 - PlayRules::kContactHalfWindowSeconds, 0.01);
}

// The right half of the road closes, then the left half: the hero must cross the middle in
// between. Crossing needs the first arrows to pass, a short run, and the second ones not yet
// arrived, so it depends on the gap.
TEST(FirstTrap, SwitchingSidesNeedsTimeToCross) {
    struct Case {
        double gap;
        bool trapped;
    };
    for (Case c : {Case{0.25, true}, Case{0.30, true}, Case{0.40, false}, Case{0.60, false}}) {
        std::vector<TimelineNote> timeline = {{5.0, 2, O}, {5.0, 3, O}, {5.0 + c.gap, 0, O}, {5.0 + c.gap, 1, O}};
        EXPECT_EQ(PlayabilityCheck::FirstTrap(timeline, PlayabilityCheck::Goal::Survive).has_value(), c.trapped)
            << "gap " << c.gap;
    }
}

TEST(FirstTrap, StrikingEveryPlayerArrowIsHarderThanSurviving) {
    std::vector<TimelineNote> timeline = {{5.0, 0, P}, {5.3, 1, O}, {5.6, 3, P}};
    EXPECT_FALSE(PlayabilityCheck::FirstTrap(timeline, PlayabilityCheck::Goal::Survive));
    EXPECT_TRUE(PlayabilityCheck::FirstTrap(timeline, PlayabilityCheck::Goal::StrikeAll));
    // With the opponent arrow a moment later the hero has crossed before it comes.
    timeline[1].seconds = 5.45;
    EXPECT_FALSE(PlayabilityCheck::FirstTrap(timeline, PlayabilityCheck::Goal::StrikeAll));
}

// A Hard figure: the player's line ends on the edge lane, the neighbour gates it, then both
// close. A hero that waits on the edge for the gate to pass cannot get behind the pincer.
std::vector<TimelineNote> Pincer(double gateAfterNote, double closeAfterGate) {
    const double gate = 5.0 + gateAfterNote;
    return {{5.0, 0, P}, {gate, 1, O}, {gate + closeAfterGate, 0, O}, {gate + closeAfterGate, 1, O}};
}

TEST(FirstForesightTrap, APincerCatchesOnlyAPlayerWhoSeesItLate) {
    struct Case {
        double foresight;
        bool caught;
    };
    const std::vector<TimelineNote> pincer = Pincer(0.86, 0.43);
    EXPECT_FALSE(PlayabilityCheck::FirstTrap(pincer, PlayabilityCheck::Goal::StrikeAll))
        << "a hero who knows it passes";
    // The edge is lost 0.9 s before the pair closes it: Hard's 0.75 s of foresight is too
    // little, Normal's 1.75 s plenty.
    for (Case c : {Case{PlayRules::kHardForesightSeconds, true}, Case{0.85, true}, Case{1.0, false},
                   Case{PlayRules::kNormalForesightSeconds, false}, Case{3.0, false}})
        EXPECT_EQ(PlayabilityCheck::FirstForesightTrap(pincer, c.foresight).has_value(), c.caught)
            << "foresight " << c.foresight;
    EXPECT_EQ(PlayabilityCheck::ArrowsWithoutEscape(pincer), 1) << "the edge lane's arrow of the closing pair";
}

TEST(FirstForesightTrap, AGapBehindTheGateLetsAWaitingHeroThrough) {
    // Closing later than the hero needs to cross behind the gate: no figure at all.
    EXPECT_FALSE(PlayabilityCheck::FirstForesightTrap(Pincer(0.86, 0.9), PlayRules::kHardForesightSeconds));
    const std::vector<TimelineNote> plain = {{4.0, 1, P}, {4.5, 2, P}, {5.0, 0, O}, {5.5, 3, O}, {6.0, 2, P}};
    EXPECT_FALSE(PlayabilityCheck::FirstForesightTrap(plain, PlayRules::kHardForesightSeconds));
    EXPECT_EQ(PlayabilityCheck::ArrowsWithoutEscape(plain), 0);
}

TEST(ReverseEnemyHit, TurnsTheEarlyNotesIntoPlayerNotesLikeTheGame) {
    std::vector<TimelineNote> timeline;
    for (int i = 0; i < 10; ++i) timeline.push_back({4.0 + i, i % 4, false});
    Chart::ReverseEnemyHit(timeline, 0.5f);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(timeline[i].mustHit, i < 4) << "note " << i;
}

} // namespace
} // namespace content
