/*
 * Tests the planner that turns a chart's notes and the arrows' flight time into timed tutorial
 * lines. Each case lists notes by arrival time and the exact steps expected, in order, as start,
 * end and text.
 */
#include "game/gameplay/TutorialHints.h"

#include <gtest/gtest.h>

namespace game {
namespace {

using Step = TutorialHints::Step;
constexpr std::string_view kSteer = TutorialHints::Steer, kStrike = TutorialHints::Strike,
                           kAvoid = TutorialHints::Avoid, kBoth = TutorialHints::Both;

// Lane 1 is one of the four playable lanes, so only the case about notes off the lanes has to name
// others.
NoteData Player(float time, int lane = 1) { return {time, lane, 0, true}; }
NoteData Opponent(float time, int lane = 1) { return {time, lane, 0, false}; }

TEST(TutorialHintsTest, EachLessonShowsAsItsFirstArrowAppearsAndGivesWayToTheNext) {
    struct Case {
        const char* name;
        std::vector<NoteData> notes;
        float flight;
        std::vector<Step> steps;
    };
    // A lesson starts when its arrow appears, which is the note's time less the flight, and lasts
    // 3 s unless the next one starts sooner. In the first case the player note at 6 with a flight
    // of 2 gives Strike from 4 to 7. Steer is different: it starts at 0 and holds until the first
    // other lesson, here 4, and for 3 s if there is none.
    const Case cases[] = {
        {"the tutorial's order: player bars, then opponent bars, then both in the same bars",
         {Player(6), Player(7), Opponent(12), Opponent(13), Player(17), Opponent(17.5f), Player(18)},
         2,
         {{0, 4, kSteer}, {4, 7, kStrike}, {10, 13, kAvoid}, {15, 18, kBoth}}},
        {"a player bar after an opponent bar is no mix yet; an opponent arrow may open the mix",
         {Player(6), Opponent(12), Player(17), Opponent(21.5f), Player(22)},
         2,
         {{0, 4, kSteer}, {4, 7, kStrike}, {10, 13, kAvoid}, {19.5f, 22.5f, kBoth}}},
        {"lessons close together cut each other short",
         {Player(3.5f), Opponent(4), Player(4.5f)},
         3,
         {{0, 0.5f, kSteer}, {0.5f, 1, kStrike}, {1, 1.5f, kAvoid}, {1.5f, 4.5f, kBoth}}},
        {"no opponent arrows: nothing to avoid, nothing to combine",
         {Player(10), Player(11)},
         3,
         {{0, 7, kSteer}, {7, 10, kStrike}}},
        {"an empty chart still teaches steering", {}, 3, {{0, 3, kSteer}}},
        {"notes off the four lanes never fly",
         {Player(2, 7), Opponent(3, -1), Player(9)},
         1,
         {{0, 8, kSteer}, {8, 11, kStrike}}},
        {"an opponent arrow first: the first player arrow near one teaches both",
         {Opponent(5), Player(9), Opponent(9.5f)},
         1,
         {{0, 4, kSteer}, {4, 7, kAvoid}, {8, 11, kBoth}}},
        {"kinds that never come together teach no mix",
         {Opponent(5), Player(9), Opponent(13)},
         1,
         {{0, 4, kSteer}, {4, 7, kAvoid}, {8, 11, kStrike}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Step> plan = TutorialHints::Plan(c.notes, c.flight);
        const std::vector<Step>& expected = c.steps;
        // Must stop the test on a mismatch, because the loop below uses one index for both lists.
        ASSERT_EQ(plan.size(), expected.size());
        for (size_t i = 0; i < plan.size(); ++i) {
            EXPECT_EQ(plan[i].text, expected[i].text) << i;
            EXPECT_FLOAT_EQ(plan[i].from, expected[i].from) << i;
            EXPECT_FLOAT_EQ(plan[i].until, expected[i].until) << i;
        }
    }
}

} // namespace
} // namespace game
