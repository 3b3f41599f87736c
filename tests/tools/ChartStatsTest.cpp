// Chart figures read against a song's form, on small charts whose answers are counted by hand.
#include "tools/content/ChartStats.h"

#include <gtest/gtest.h>

namespace content {
namespace {

using Section = SongForm::Section;

// 120 bpm: a bar is 2 s, a sixteenth 0.125 s. 72 s of music: 2 intro bars, 32 bars of notes
// (verse, chorus, verse, chorus), a groove bar and the ending bar.
SongTiming Timing() { return SongTiming::ForSong(120.0, 73.0); }

// A chart with the given sixteenth steps in `bar`, owned by the player or the opponent.
void AddBar(Chart& chart, int bar, std::initializer_list<int> steps, bool player) {
    if (chart.sections.size() <= static_cast<size_t>(bar)) chart.sections.resize(static_cast<size_t>(bar) + 1);
    ChartSection& section = chart.sections[static_cast<size_t>(bar)];
    section.mustHitSection = player;
    for (int step : steps) section.notes.push_back({static_cast<int>(2000 * bar + 125 * step), step % 4});
}

TEST(SongForm, GoesVerseChorusVerseThroughPhrasesOfEightBars) {
    const SongTiming timing = Timing();
    ASSERT_EQ(timing.FirstNoteBar(), 2);
    ASSERT_EQ(timing.Bars(), 36);
    const SongForm form(timing);
    EXPECT_EQ(form.SectionOf(0), Section::Intro);
    EXPECT_EQ(form.SectionOf(2), Section::Verse);
    EXPECT_EQ(form.SectionOf(10), Section::Chorus);
    EXPECT_EQ(form.SectionOf(18), Section::Verse);
    EXPECT_EQ(form.SectionOf(26), Section::Chorus);
    EXPECT_EQ(form.SectionOf(34), Section::Outro);
    EXPECT_EQ(form.SectionStart(13), 10);
    EXPECT_FALSE(form.InLastChorus(17));
    EXPECT_TRUE(form.InLastChorus(26));
    EXPECT_TRUE(form.InLastChorus(33));
}

// However long a song is, it ends on its chorus (the peak), and a breakdown with its build
// leads into that chorus unless the plan already ends on one; a short tail of bars stays with
// the last chorus.
TEST(SongForm, EndsOnAChorusThatABreakdownLeadsInto) {
    struct Case {
        int noteBars;
        const char* phrases; // V verse, C chorus, B breakdown, one letter a phrase
    };
    for (const Case& c : {Case{8, "C"}, Case{16, "VC"}, Case{24, "VBC"}, Case{29, "VCVC"}, Case{31, "VCVC"},
                          Case{40, "VCVBC"}, Case{43, "VCVBC"}, Case{48, "VCVCBC"}, Case{56, "VCVCVBC"},
                          Case{64, "VCVCBCVC"}, Case{68, "VCVCBCVBC"}, Case{134, "VCVCBCVCVCBCVCVBC"}}) {
        // 2 intro bars, the notes, a groove bar and the ending bar.
        const SongTiming timing = SongTiming::ForSong(120.0, 2.0 * (2 + c.noteBars + 2) + 1.0);
        ASSERT_EQ(timing.EndNoteBar() - timing.FirstNoteBar(), c.noteBars);
        const SongForm form(timing);
        std::string phrases;
        for (int bar = timing.FirstNoteBar(); bar < timing.EndNoteBar(); bar += SongForm::kBarsPerPhrase) {
            const Section section = form.SectionOf(bar);
            phrases += section == Section::Verse ? 'V' : section == Section::Chorus ? 'C' : 'B';
        }
        // A tail shorter than half a phrase is no phrase of its own.
        if (c.noteBars % SongForm::kBarsPerPhrase > 0 && c.noteBars % SongForm::kBarsPerPhrase < 4) phrases.pop_back();
        EXPECT_EQ(phrases, c.phrases) << c.noteBars << " bars of notes";
        const int last = timing.EndNoteBar() - 1;
        EXPECT_TRUE(form.InLastChorus(last)) << c.noteBars;
        EXPECT_EQ(form.SectionStart(last), timing.FirstNoteBar() + (static_cast<int>(phrases.size()) - 1) * 8)
            << c.noteBars << ": the last chorus starts on its phrase";
        if (phrases.size() >= 3 && phrases[phrases.size() - 2] == 'B') {
            EXPECT_EQ(form.SectionOf(form.SectionStart(last) - 1), Section::Build) << c.noteBars;
        }
    }
}

TEST(SongForm, KeepsThePlainPlanWhereTheSongDoesNotCloseOnAChorus) {
    // The tutorial: 24 bars of notes stay verse, chorus, verse.
    const SongForm form(SongTiming::ForSong(120.0, 57.0, false));
    EXPECT_EQ(form.SectionOf(2), Section::Verse);
    EXPECT_EQ(form.SectionOf(10), Section::Chorus);
    EXPECT_EQ(form.SectionOf(25), Section::Verse);
    EXPECT_TRUE(form.InLastChorus(17));
    EXPECT_EQ(SongForm(SongTiming::ForSong(120.0, 57.0)).SectionOf(25), Section::Chorus) << "a song closes on one";
}

TEST(SongForm, EndsABreakdownWithItsBuild) {
    const SongForm form(SongTiming::ForSong(120.0, 110.0)); // six phrases after a 2-bar intro
    EXPECT_EQ(form.SectionOf(2 + 32), Section::Breakdown);
    EXPECT_EQ(form.SectionOf(2 + 37), Section::Breakdown);
    EXPECT_EQ(form.SectionOf(2 + 38), Section::Build);
    EXPECT_EQ(form.SectionOf(2 + 40), Section::Chorus);
    EXPECT_EQ(form.SectionStart(2 + 39), 2 + 32) << "a build belongs to its breakdown";
    EXPECT_TRUE(form.InLastChorus(2 + 41));
    EXPECT_FALSE(form.InLastChorus(2 + 10)) << "an earlier chorus";
}

TEST(ChartStats, CountsNotesPerBarBySection) {
    Chart chart;
    AddBar(chart, 2, {0, 4, 8, 12}, true);    // verse: 4 player notes
    AddBar(chart, 3, {0, 8}, false);          // verse: an opponent bar
    AddBar(chart, 10, {0, 2, 4, 6, 8}, true); // chorus: 5
    AddBar(chart, 11, {0, 3, 6, 10, 12}, true);
    AddBar(chart, 26, {0, 4, 8}, true); // the last chorus: 3
    const ChartStats stats(chart, Timing());
    EXPECT_DOUBLE_EQ(stats.PlayerNotesPerBar(Section::Verse), 4.0 / 16);
    EXPECT_DOUBLE_EQ(stats.PlayerNotesPerBar(Section::Chorus), 13.0 / 16);
    EXPECT_DOUBLE_EQ(stats.LastChorusPlayerNotesPerBar(), 3.0 / 8);
    EXPECT_EQ(stats.NotesInNoteBars(Section::Verse).notes, 6);
    EXPECT_EQ(stats.NotesInNoteBars(Section::Verse).bars, 2);
    EXPECT_EQ(stats.Notes(), 19);
    EXPECT_EQ(stats.OffEighthNotes(), 1) << "step 3 is a sixteenth off the eighth grid";
}

TEST(ChartStats, ReadsEachBarsRhythmAndItsMostCommonOne) {
    Chart chart;
    AddBar(chart, 2, {0, 6, 8}, true);
    AddBar(chart, 3, {0, 6, 8}, false);
    AddBar(chart, 4, {0, 4}, true);
    const ChartStats stats(chart, Timing());
    const unsigned figure = 1u | 1u << 6 | 1u << 8;
    EXPECT_EQ(stats.MostCommonRhythm(), figure);
    EXPECT_EQ(stats.Rhythms().at(figure), 2);
    EXPECT_EQ(ChartStats::RhythmText(figure), "x.....x.x.......");
}

TEST(ChartStats, PutsANoteRoundedBeforeItsBarOnThatBarsDownbeat) {
    // Chart times are whole milliseconds: at 140 bpm bar 4 starts at 6857.14 ms and its
    // downbeat note is written 6857.
    Chart chart;
    chart.sections.resize(5);
    chart.sections[4].notes.push_back({6857, 0});
    const ChartStats stats(chart, SongTiming::ForSong(140.0, 60.0));
    EXPECT_EQ(stats.MostCommonRhythm(), 1u);
    EXPECT_EQ(stats.OffEighthNotes(), 0);
}

TEST(ChartStats, ComparesRhythmHistograms) {
    const ChartStats::Histogram a = {{0x0101, 3}, {0x1111, 1}};
    const ChartStats::Histogram b = {{0x0101, 6}, {0x1111, 2}};
    const ChartStats::Histogram c = {{0x0303, 5}};
    EXPECT_NEAR(ChartStats::Cosine(a, b), 1.0, 1e-12) << "the same mix of bars";
    EXPECT_EQ(ChartStats::Cosine(a, c), 0.0) << "no bar in common";
    EXPECT_NEAR(ChartStats::Cosine(a, {{0x0101, 1}}), 3.0 / std::sqrt(10.0), 1e-12);
}

TEST(ChartStats, FindsTheLongestPlayerRestWherePlayIsExpected) {
    Chart chart;
    AddBar(chart, 2, {0}, true);  // 4 s
    AddBar(chart, 6, {0}, true);  // 12 s: 8 s after the last one
    AddBar(chart, 7, {8}, true);  // 15 s
    AddBar(chart, 25, {0}, true); // 50 s, the last bar with notes
    const ChartStats stats(chart, Timing());
    // From 15 s to 50 s is the longest wait; from 0 to 4 s is the intro and does not count.
    EXPECT_NEAR(stats.LongestPlayerRest(), 35.0, 0.05);
    EXPECT_NEAR(stats.PlayerNotesPerSecond(), 4.0 / 46.0, 1e-9);
}

} // namespace
} // namespace content
