// Every song of content/songs: its chart is in the game's chart format, its sections alternate
// bar by bar between the owners, it obeys the play rules, and it follows from its seed alone.
#include "tools/content/ChartGenerator.h"
#include "tools/content/PlayRules.h"
#include "tools/content/PlayabilityCheck.h"
#include "tools/content/RhythmBook.h"
#include "tools/content/SongFolder.h"
#include "tools/content/SongForm.h"
#include "tools/content/SongJob.h"

#include "support/content/ShippedSongs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <stdexcept>

namespace content {
namespace {

SongJob JobFor(const SongSource& song) { return SongJob(song, *ShippedSongs().Styles().Find(song.style)); }

class EverySong : public testing::TestWithParam<size_t> {
protected:
    const SongSource& Song() const { return ShippedSongs().Songs().at(GetParam()); }
};

TEST_P(EverySong, ChartTextReadsBackInTheChartFormat) {
    Chart chart = JobFor(Song()).MakeChart();
    nlohmann::json text = nlohmann::json::parse(chart.ToJson().dump());
    ASSERT_TRUE(text["song"]["notes"].is_array());
    for (const nlohmann::json& section : text["song"]["notes"]) {
        EXPECT_TRUE(section["mustHitSection"].is_boolean());
        EXPECT_TRUE(section["lengthInStep"].is_number_integer()); // the lengths are checked below
        for (const nlohmann::json& note : section["sectionNotes"]) {
            ASSERT_EQ(note.size(), 3u);
            EXPECT_TRUE(note[0].is_number() && note[1].is_number() && note[2] == 0);
        }
    }
    std::string error;
    std::optional<Chart> parsed = Chart::FromJson(text, error);
    ASSERT_TRUE(parsed) << error;
    EXPECT_EQ(parsed->ToJson(), chart.ToJson());
}

TEST_P(EverySong, ObeysThePlayRules) {
    SongJob job = JobFor(Song());
    Chart chart = job.MakeChart();
    // The planned music length from the timing stands for the rendered one, so no audio has to be
    // made.
    for (const std::string& problem : job.CheckChart(chart, job.Timing().MusicSeconds()))
        ADD_FAILURE() << Song().nameJson << ": " << problem;
}

// A section of one bar is a bar of one owner's notes (only the tutorial splits a bar into
// one-beat sections, where both kinds come in the same bar), on the song's (swung) sixteenth
// grid; only the player plays sixteenths, and only in songs fast enough to have them.
TEST_P(EverySong, SectionsCoverTheBarsOnTheSongsGrid) {
    SongJob job = JobFor(Song());
    const Style& style = *ShippedSongs().Styles().Find(Song().style);
    SongTiming timing = job.Timing().Swung(style.swing, style.swingSixteenths);
    Chart chart = job.MakeChart();
    int playerSections = 0, opponentSections = 0;
    int step = 0; // sixteenths from the start of the music to the section
    for (const ChartSection& section : chart.sections) {
        const int bar = step / 16;
        const bool wholeBar = section.lengthInStep == 16;
        EXPECT_TRUE(wholeBar || (Song().tutorial && section.lengthInStep == 4 && step % 4 == 0))
            << Song().nameJson << ": a section of " << section.lengthInStep << " steps at bar " << bar;
        ASSERT_GT(section.lengthInStep, 0);
        const double from = timing.StepTime(0, step), until = timing.StepTime(0, step + section.lengthInStep);
        step += section.lengthInStep;
        if (bar < timing.FirstNoteBar() || bar >= timing.EndNoteBar()) {
            EXPECT_TRUE(section.notes.empty()) << "bar " << bar << " is intro or outro";
        }
        if (section.notes.empty()) continue;
        for (const ChartNote& note : section.notes) {
            const double seconds = note.timeMs / 1000.0;
            EXPECT_GE(seconds, from - PlayRules::kTimeEpsilon) << "bar " << bar;
            EXPECT_LT(seconds, until - PlayRules::kTimeEpsilon) << "bar " << bar;
            int onStep = -1;
            for (int sixteenth = 0; sixteenth < 16; ++sixteenth)
                if (std::abs(timing.StepTime(bar, sixteenth) - seconds) < 0.001) onStep = sixteenth;
            ASSERT_GE(onStep, 0) << Song().nameJson << ": off the (swung) grid at " << seconds << " s";
            if (onStep % 2 == 1) {
                EXPECT_TRUE(section.mustHitSection)
                    << Song().nameJson << ": an opponent sixteenth at " << seconds << " s";
                EXPECT_GE(Song().bpm, RhythmBook::kSixteenthBpm)
                    << Song().nameJson << ": a sixteenth at " << seconds << " s";
            }
        }
        if (wholeBar) (section.mustHitSection ? playerSections : opponentSections)++;
    }
    EXPECT_EQ(step, 16 * timing.Bars()) << "the sections cover the music's bars";
    EXPECT_GT(playerSections, 0);
    EXPECT_GT(opponentSections, 0);
}

INSTANTIATE_TEST_SUITE_P(Songs, EverySong, testing::Range<size_t>(0, ShippedSongs().Songs().size()),
                         ShippedSongTestName);

const SongSource& SongNamed(const std::string& nameJson) {
    for (const SongSource& song : ShippedSongs().Songs())
        if (song.nameJson == nameJson) return song;
    throw std::runtime_error("no song " + nameJson);
}

// Opponent runs (the notes between two player notes), and how many of them put an arrow on
// the lane the last player note left the hero on, so that the player has to move.
struct OpponentRuns {
    int runs = 0;
    int moving = 0;
};

// Runs that start in a breakdown are left out: a breakdown breathes.
OpponentRuns CountOpponentRuns(const std::vector<TimelineNote>& timeline, const SongTiming& timing) {
    const SongForm form(timing);
    OpponentRuns count;
    int heroLane = -1;
    bool inRun = false;
    bool runMoves = false;
    auto endRun = [&] {
        if (inRun) count.runs++, count.moving += runMoves;
        inRun = runMoves = false;
    };
    for (const TimelineNote& note : timeline) {
        if (note.mustHit) {
            endRun();
            heroLane = note.lane;
        } else if (heroLane >= 0) {
            const int bar = static_cast<int>(note.seconds / timing.BarSeconds() + 1.0 / 32);
            const SongForm::Section section = form.SectionOf(bar);
            if (!inRun && (section == SongForm::Section::Breakdown || section == SongForm::Section::Build)) continue;
            inRun = true;
            runMoves = runMoves || note.lane == heroLane;
        }
    }
    endRun();
    return count;
}

TEST(ChartGenerator, OpponentPhrasesMakeThePlayerMove) {
    // Standing still on the lane of the last player note must not get a player through most
    // opponent phrases (a passive chart let it through nine in ten).
    OpponentRuns all;
    for (const SongSource& song : ShippedSongs().Songs()) {
        if (song.tutorial) continue;
        const SongJob job = JobFor(song);
        const Style& style = *ShippedSongs().Styles().Find(song.style);
        OpponentRuns runs =
            CountOpponentRuns(job.MakeChart().Timeline(), job.Timing().Swung(style.swing, style.swingSixteenths));
        all.runs += runs.runs;
        all.moving += runs.moving;
    }
    ASSERT_GT(all.runs, 0);
    EXPECT_GE(static_cast<double>(all.moving) / all.runs, 0.75) << all.moving << " of " << all.runs;
}

TEST(ChartGenerator, PlayerBarsOfASectionRepeatItsFigure) {
    // Per section (a build's two bars apart), the rhythm of each later player bar against the
    // section's first one: the same, or one note added, left out or moved.
    int repeats = 0, close = 0, same = 0;
    for (const SongSource& song : ShippedSongs().Songs()) {
        if (song.tutorial) continue;
        SongJob job = JobFor(song);
        const Style& style = *ShippedSongs().Styles().Find(song.style);
        SongTiming timing = job.Timing().Swung(style.swing, style.swingSixteenths);
        const SongForm form(timing);
        Chart chart = job.MakeChart();
        std::map<int, unsigned> figure;
        for (int bar = timing.FirstNoteBar(); bar < timing.EndNoteBar(); ++bar) {
            const ChartSection& section = chart.sections[bar];
            if (!section.mustHitSection || section.notes.empty() || form.SectionOf(bar) == SongForm::Section::Build)
                continue;
            unsigned rhythm = 0;
            for (const ChartNote& note : section.notes)
                for (int sixteenth = 0; sixteenth < 16; ++sixteenth)
                    if (std::abs(timing.StepTime(bar, sixteenth) - note.timeMs / 1000.0) < 0.001)
                        rhythm |= 1u << sixteenth;
            auto [first, isFirst] = figure.emplace(form.SectionStart(bar), rhythm);
            if (isFirst) continue;
            ++repeats;
            const int changed = std::popcount(first->second ^ rhythm);
            close += changed <= 1 || (changed == 2 && std::popcount(first->second) == std::popcount(rhythm));
            same += first->second == rhythm;
        }
    }
    ASSERT_GT(repeats, 0);
    EXPECT_GE(static_cast<double>(close) / repeats, 0.9) << close << " of " << repeats;
    // ... and not a copy every time.
    EXPECT_LT(same, repeats);
}

TEST(ChartGenerator, FastSongsEndOnHardFiguresSlowOnesNever) {
    // A Hard figure catches a player who sees arrows only on Hard's flight time, never one who
    // sees them on Normal's; the generator writes them in the last chorus of fast songs only.
    int hard = 0;
    for (const SongSource& song : ShippedSongs().Songs()) {
        if (song.tutorial) continue;
        const std::vector<TimelineNote> timeline = JobFor(song).MakeChart().Timeline();
        const std::optional<double> caught =
            PlayabilityCheck::FirstForesightTrap(timeline, PlayRules::kHardForesightSeconds);
        EXPECT_FALSE(PlayabilityCheck::FirstForesightTrap(timeline, PlayRules::kNormalForesightSeconds))
            << song.nameJson;
        if (song.bpm < ChartGenerator::kHardFigureBpm) {
            EXPECT_FALSE(caught) << song.nameJson << " at " << *caught << " s";
            EXPECT_EQ(PlayabilityCheck::ArrowsWithoutEscape(timeline), 0) << song.nameJson;
            continue;
        }
        ASSERT_TRUE(caught) << song.nameJson;
        hard += 1;
        // ... in its last chorus.
        const Style& style = *ShippedSongs().Styles().Find(song.style);
        const SongTiming timing = JobFor(song).Timing().Swung(style.swing, style.swingSixteenths);
        EXPECT_TRUE(SongForm(timing).InLastChorus(static_cast<int>(*caught / timing.BarSeconds()))) << song.nameJson;
    }
    EXPECT_GE(hard, 3);
}

TEST(ChartGenerator, AMissedNoteNeverBoxesTheHeroIn) {
    // Busy opponent styles playing two lanes on every downbeat, at many tempos: every single
    // miss leaves a way out.
    for (const char* name : {"rock", "chiptune", "funk"}) {
        Style style = *ShippedSongs().Styles().Find(name);
        style.opponentDoubleChance = 1.0;
        for (std::uint64_t seed = 1; seed <= 8; ++seed) {
            Chart chart = ChartGenerator(SongTiming::ForSong(90 + 10 * seed, 60), style, seed).Generate();
            EXPECT_FALSE(PlayabilityCheck::FirstUnrecoverableMiss(chart.Timeline())) << name << " seed " << seed;
        }
    }
}

TEST(ChartGenerator, FollowsFromTheSeedAlone) {
    // A copy, because the seed is changed below and the shared folder is const.
    SongSource song = SongNamed("thunder-bucket");
    nlohmann::json first = JobFor(song).MakeChart().ToJson();
    EXPECT_EQ(JobFor(song).MakeChart().ToJson(), first);
    song.seed += 1;
    EXPECT_NE(JobFor(song).MakeChart().ToJson(), first);
}

TEST(ChartGenerator, DensityGrowsWithTempoButStaysHumane) {
    const Style& rock = *ShippedSongs().Styles().Find("rock");
    EXPECT_LT(ChartGenerator::NotesPerSecond(rock, 90), ChartGenerator::NotesPerSecond(rock, 150));
    Style frantic = rock;
    frantic.notesPerSecond = 4.0;
    EXPECT_LE(ChartGenerator::NotesPerSecond(frantic, 180), PlayRules::kMaxNotesPerSecond);
}

TEST(ChartGenerator, FastTempoKeepsNotesApart) {
    // At 180 bpm an eighth is shorter than the closest two notes of one owner may be.
    Style busy = *ShippedSongs().Styles().Find("chiptune");
    busy.notesPerSecond = 4.0;
    SongTiming timing = SongTiming::ForSong(180, 90);
    Chart chart = ChartGenerator(timing, busy, 99).Generate();
    EXPECT_TRUE(PlayabilityCheck::Check(chart.Timeline(), timing.MusicSeconds()).empty());
}

TEST(ChartGenerator, ManySeedsStayPlayable) {
    // The content uses a few seeds per style; the rules must hold for any seed an author picks.
    for (const auto& [name, style] : ShippedSongs().Styles().Styles()) {
        for (std::uint64_t seed = 1; seed <= 12; ++seed) {
            SongTiming timing = SongTiming::ForSong(80 + 6 * seed, 90);
            Chart chart = ChartGenerator(timing, style, seed).Generate();
            for (const std::string& problem : PlayabilityCheck::Check(chart.Timeline(), timing.MusicSeconds()))
                ADD_FAILURE() << name << " seed " << seed << ": " << problem;
        }
    }
}

// The tutorial's notes bar by bar: for each bar with notes, the lanes of its player notes and
// of its opponent notes.
struct TutorialBar {
    std::vector<int> player, opponent;
};

std::map<int, TutorialBar> BarsOf(const std::vector<TimelineNote>& timeline, const SongTiming& timing) {
    std::map<int, TutorialBar> bars;
    for (const TimelineNote& note : timeline) {
        // Chart times are whole milliseconds: a note on a downbeat may stand a little before it.
        TutorialBar& bar = bars[static_cast<int>(std::floor(note.seconds / timing.BarSeconds() + 0.01))];
        (note.mustHit ? bar.player : bar.opponent).push_back(note.lane);
    }
    return bars;
}

TEST(TutorialChart, TeachesEachKindInItsOwnBarsThenBothInTheSameBars) {
    SongJob job = JobFor(SongNamed("tutorial"));
    SongTiming timing = job.Timing();
    std::map<int, TutorialBar> bars = BarsOf(job.MakeChart().Timeline(), timing);
    ASSERT_FALSE(bars.empty());
    int lastPlayerLane = -1;
    int mixedBars = 0;
    for (const auto& [bar, notes] : bars) {
        SCOPED_TRACE("bar " + std::to_string(bar));
        EXPECT_FALSE(bars.contains(bar + 1)) << "every bar with notes is followed by a rest bar";
        const bool mixed = !notes.player.empty() && !notes.opponent.empty();
        if (!mixed) {
            EXPECT_EQ(mixedBars == 0 ? 4u : 1u, notes.player.size() + notes.opponent.size())
                << "one note per beat, and one last note after the mix";
            EXPECT_TRUE(mixedBars == 0 || notes.opponent.empty()) << "the lesson ends on the player's note";
        }
        for (const std::vector<int>* lanes : {&notes.player, &notes.opponent})
            for (size_t i = 1; i < lanes->size(); ++i) EXPECT_LE(std::abs((*lanes)[i] - (*lanes)[i - 1]), 1);
        if (mixed) {
            // Each kind on its own lane, the player's on beats one and three between the opponent's.
            ++mixedBars;
            EXPECT_EQ(notes.player.size(), 2u);
            EXPECT_EQ(notes.opponent.size(), 2u);
            EXPECT_NE(notes.player.front(), notes.opponent.front());
        } else if (mixedBars == 0 && notes.opponent.empty()) {
            lastPlayerLane = notes.player.back();
        } else if (mixedBars == 0) {
            // The opponent plays where the player just was, so the player learns to step aside.
            EXPECT_EQ(notes.opponent.front(), lastPlayerLane);
        }
    }
    EXPECT_EQ(mixedBars, 2) << "the mixed bars come last, after every lesson of one kind";
    EXPECT_LT(timing.Bpm(), 100.0);
}

TEST(TutorialChart, IsPlayableAsANewPlayerMeetsIt) {
    SongJob job = JobFor(SongNamed("tutorial"));
    std::vector<TimelineNote> timeline = job.MakeChart().Timeline();
    Chart::ReverseEnemyHit(timeline, SongJob::kTutorialReversePercent);
    EXPECT_TRUE(timeline.front().mustHit);
    EXPECT_TRUE(PlayabilityCheck::Check(timeline, job.Timing().MusicSeconds()).empty());
    // The first run turns whole bars into the player's: the first opponent bar left is whole,
    // and the mixed bars still mix.
    std::map<int, TutorialBar> bars = BarsOf(timeline, job.Timing());
    auto firstOpponent =
        std::find_if(bars.begin(), bars.end(), [](const auto& bar) { return !bar.second.opponent.empty(); });
    ASSERT_NE(firstOpponent, bars.end());
    EXPECT_EQ(firstOpponent->second.opponent.size(), 4u);
    EXPECT_TRUE(firstOpponent->second.player.empty());
    int mixedBars = 0;
    for (const auto& [bar, notes] : bars) mixedBars += !notes.player.empty() && !notes.opponent.empty();
    EXPECT_EQ(mixedBars, 2);
}

} // namespace
} // namespace content
