#include "game/gameplay/NoteTimeline.h"

#include "game/gameplay/ChartParser.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace game {
namespace {

constexpr int32_t kOutsideLanes = std::numeric_limits<int32_t>::min();

NoteSong Section(bool mustHit, std::vector<std::vector<float>> entries) {
    return NoteSong{std::move(entries), mustHit, 0};
}

RootJsonItem Chart(std::vector<NoteSong> sections) { return RootJsonItem{SongJsonItem{std::move(sections)}}; }

TEST(NoteTimelineTest, OpponentEntryBecomesANoteInSecondsOnItsLane) {
    std::vector<NoteData> notes = NoteTimeline::Build(Chart({Section(false, {{1500, 2, 0}})}));
    EXPECT_EQ(notes, (std::vector<NoteData>{{1.5f, 2, 0.0f, false}}));
}

TEST(NoteTimelineTest, TimeIsASinglePrecisionDivisionAndPressTimeIsKept) {
    const float ms = 1234.567f;
    std::vector<NoteData> notes = NoteTimeline::Build(Chart({Section(true, {{ms, 2.9f, 300, 77}})}));
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0].time, ms / 1000.0f);
    EXPECT_EQ(notes[0].type, 2);
    EXPECT_EQ(notes[0].pressTime, 300.0f);
    EXPECT_TRUE(notes[0].mustHit);
}

// Numbers go through the parser so that values beyond the float range are covered too.
TEST(NoteTimelineTest, TypeIsTruncatedTowardZeroAndOutOfRangeValuesLeaveTheLanes) {
    struct Case {
        const char* number;
        int32_t type;
    };
    const Case cases[] = {
        {"2.9", 2},
        {"-0.7", 0},
        {"-2.5", -2},
        {"3.99999", 3},
        {"4", 4},
        {"-2", -2},
        {"2147483520", 2147483520},       // the largest float below 2^31
        {"-2147483648", -2147483647 - 1}, // exactly INT32_MIN: in range, truncated as is
        {"2147483647", kOutsideLanes},    // rounds to 2^31 in single precision
        {"3e9", kOutsideLanes},
        {"-3e9", kOutsideLanes},
        {"1e300", kOutsideLanes},
        {"-1e300", kOutsideLanes},
        {"1e39", kOutsideLanes}, // infinity as a float
    };
    for (const Case& c : cases) {
        const std::string text =
            std::string(R"({"song": {"notes": [{"sectionNotes": [[1000, )") + c.number + ", 0]]}]}}";
        ChartParseResult parsed = ChartParser::Parse(text);
        ASSERT_TRUE(parsed.Ok()) << parsed.error;
        std::vector<NoteData> notes = NoteTimeline::Build(*parsed.chart);
        ASSERT_EQ(notes.size(), 1u);
        EXPECT_EQ(notes[0].type, c.type) << c.number;
        EXPECT_EQ(notes[0].time, 1.0f) << c.number;
    }
}

TEST(NoteTimelineTest, NotesOutsideTheLanesKeepTheirPlace) {
    std::vector<NoteData> notes =
        NoteTimeline::Build(Chart({Section(true, {{1000, 4, 0}, {2000, -2, 0}, {3000, 1, 0}})}));
    EXPECT_EQ(notes, (std::vector<NoteData>{{1.0f, 4, 0, true}, {2.0f, -2, 0, true}, {3.0f, 1, 0, true}}));
}

TEST(NoteTimelineTest, EntriesOutOfOrderAcrossSectionsComeOutAscending) {
    std::vector<NoteData> notes = NoteTimeline::Build(Chart({
        Section(false, {{3000, 0, 0}, {1000, 1, 0}}),
        Section(true, {{2500, 2, 0}, {500, 3, 0}}),
    }));
    EXPECT_EQ(notes, (std::vector<NoteData>{
                         {0.5f, 3, 0, true}, {1.0f, 1, 0, false}, {2.5f, 2, 0, true}, {3.0f, 0, 0, false}}));
}

// Enough notes that an unstable sort would reorder equal keys (small ranges are often
// insertion-sorted, which happens to be stable). pressTime carries the chart position.
TEST(NoteTimelineTest, EqualTimesKeepChartOrderAcrossSections) {
    std::vector<NoteSong> sections;
    std::vector<NoteData> expectedTies;
    float position = 0;
    for (int s = 0; s < 8; ++s) {
        NoteSong section = Section(s % 2 == 0, {});
        for (int e = 0; e < 12; ++e) {
            // Every third entry is at 1 s; the others count down so the sort has work to do.
            const float ms = e % 3 == 0 ? 1000.0f : 9000.0f - position * 10.0f;
            section.sectionNotes.push_back({ms, static_cast<float>(e % 4), position});
            if (ms == 1000.0f) expectedTies.push_back({1.0f, e % 4, position, s % 2 == 0});
            ++position;
        }
        sections.push_back(std::move(section));
    }
    std::vector<NoteData> notes = NoteTimeline::Build(Chart(std::move(sections)));
    ASSERT_EQ(notes.size(), 96u);
    std::vector<NoteData> ties(notes.begin(), notes.begin() + static_cast<std::ptrdiff_t>(expectedTies.size()));
    EXPECT_EQ(ties, expectedTies);
    for (size_t i = 1; i < notes.size(); ++i) EXPECT_LE(notes[i - 1].time, notes[i].time) << i;
}

TEST(NoteTimelineTest, EmptyChartGivesEmptyTimeline) {
    EXPECT_TRUE(NoteTimeline::Build(Chart({})).empty());
    EXPECT_TRUE(NoteTimeline::Build(Chart({Section(true, {}), Section(false, {})})).empty());
}

std::vector<NoteData> OpponentNotes(size_t count) {
    std::vector<NoteData> notes;
    for (size_t i = 0; i < count; ++i) notes.push_back({static_cast<float>(i), 0, 0, false});
    return notes;
}

TEST(NoteTimelineTest, ReverseEnemyHitTurnsTheEarliestNotesIntoPlayerNotes) {
    struct Case {
        size_t notes;
        float percent;
        size_t playerNotes; // the first this many become player notes
    };
    const Case cases[] = {
        {10, 0.5f, 4}, // note 4 gives exactly 0.5 and keeps its owner
        {3, 0.5f, 1},  {1, 0.5f, 0},  {4, 1.0f, 3},
        {10, 0.0f, 0}, {10, 0.3f, 2}, // 3 / 10 in float is 0.3f, not less than it; in double it would be
        {0, 0.5f, 0},
    };
    for (const Case& c : cases) {
        std::vector<NoteData> notes = OpponentNotes(c.notes);
        NoteTimeline::ReverseEnemyHit(notes, c.percent);
        for (size_t i = 0; i < notes.size(); ++i)
            EXPECT_EQ(notes[i].mustHit, i < c.playerNotes)
                << c.notes << " notes, percent " << c.percent << ", note " << i;
    }
}

TEST(NoteTimelineTest, ReverseEnemyHitNeverMakesOpponentNotes) {
    std::vector<NoteData> notes = OpponentNotes(10);
    notes[7].mustHit = true;
    notes[9].mustHit = true;
    NoteTimeline::ReverseEnemyHit(notes, 0.5f);
    EXPECT_TRUE(notes[7].mustHit);
    EXPECT_TRUE(notes[9].mustHit);
    EXPECT_FALSE(notes[8].mustHit);
}

} // namespace
} // namespace game
