// Every song of content/songs: its chart is in the game's chart format, its sections alternate
// bar by bar between the owners, it obeys the play rules, and it follows from its seed alone.
#include "tools/content/ChartGenerator.h"
#include "tools/content/PlayRules.h"
#include "tools/content/PlayabilityCheck.h"
#include "tools/content/SongFolder.h"
#include "tools/content/SongJob.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <map>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <optional>

namespace content {
namespace {

// Loaded once, also while the test list is built, so a broken folder stops the binary with
// the logged reasons instead of an empty list of songs.
const SongFolder& Songs() {
    static const std::optional<SongFolder> folder = SongFolder::Load(BEATROAD_SONGS_DIR);
    if (!folder) {
        std::fprintf(stderr, "content/songs does not load (see the lines above)\n");
        std::abort();
    }
    return *folder;
}

SongJob JobFor(const SongSource& song) { return SongJob(song, *Songs().Styles().Find(song.style)); }

class EverySong : public testing::TestWithParam<size_t> {
protected:
    const SongSource& Song() const { return Songs().Songs().at(GetParam()); }
};

TEST_P(EverySong, ChartTextReadsBackInTheChartFormat) {
    Chart chart = JobFor(Song()).MakeChart();
    nlohmann::json text = nlohmann::json::parse(chart.ToJson().dump());
    ASSERT_TRUE(text["song"]["notes"].is_array());
    for (const nlohmann::json& section : text["song"]["notes"]) {
        EXPECT_TRUE(section["mustHitSection"].is_boolean());
        EXPECT_EQ(section["lengthInStep"], 16);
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
    for (const std::string& problem : job.CheckChart(chart, job.Timing().MusicSeconds()))
        ADD_FAILURE() << Song().nameJson << ": " << problem;
}

TEST_P(EverySong, SectionsAreBarsAlternatingBetweenOwners) {
    SongJob job = JobFor(Song());
    const Style& style = *Songs().Styles().Find(Song().style);
    SongTiming timing = job.Timing().Swung(style.swing, style.swingSixteenths);
    Chart chart = job.MakeChart();
    ASSERT_EQ(static_cast<int>(chart.sections.size()), timing.Bars());
    bool previousOwner = false;
    int run = 0;
    int playerSections = 0, opponentSections = 0;
    for (int bar = 0; bar < timing.Bars(); ++bar) {
        const ChartSection& section = chart.sections[bar];
        bool hasNotes = !section.notes.empty();
        if (bar < timing.FirstNoteBar() || bar >= timing.EndNoteBar()) {
            EXPECT_FALSE(hasNotes) << "bar " << bar << " is intro or outro";
        }
        if (!hasNotes) continue;
        for (const ChartNote& note : section.notes) {
            double seconds = note.timeMs / 1000.0;
            EXPECT_GE(seconds, timing.BarStart(bar) - PlayRules::kTimeEpsilon) << "bar " << bar;
            EXPECT_LT(seconds, timing.BarStart(bar + 1) - PlayRules::kTimeEpsilon) << "bar " << bar;
            bool onGrid = false;
            for (int eighth = 0; eighth < 8; ++eighth)
                onGrid = onGrid || std::abs(timing.StepTime(bar, 2 * eighth) - seconds) < 0.001;
            EXPECT_TRUE(onGrid) << "off the (swung) eighth grid at " << seconds << " s";
        }
        (section.mustHitSection ? playerSections : opponentSections)++;
        run = (run > 0 && section.mustHitSection == previousOwner) ? run + 1 : 1;
        previousOwner = section.mustHitSection;
        EXPECT_LE(run, 2) << Song().nameJson << ": one owner holds more than two sections in a row at bar " << bar;
    }
    EXPECT_GT(playerSections, 0);
    EXPECT_GT(opponentSections, 0);
}

INSTANTIATE_TEST_SUITE_P(Songs, EverySong, testing::Range<size_t>(0, Songs().Songs().size()),
                         [](const testing::TestParamInfo<size_t>& param) {
                             std::string name = Songs().Songs().at(param.param).nameJson;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

const SongSource& SongNamed(const std::string& nameJson) {
    for (const SongSource& song : Songs().Songs())
        if (song.nameJson == nameJson) return song;
    throw std::runtime_error("no song " + nameJson);
}

// Opponent runs (the notes between two player notes), and how many of them put an arrow on
// the lane the last player note left the hero on, so that the player has to move.
struct OpponentRuns {
    int runs = 0;
    int moving = 0;
};

OpponentRuns CountOpponentRuns(const std::vector<TimelineNote>& timeline) {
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
    for (const SongSource& song : Songs().Songs()) {
        if (song.tutorial) continue;
        OpponentRuns runs = CountOpponentRuns(JobFor(song).MakeChart().Timeline());
        all.runs += runs.runs;
        all.moving += runs.moving;
    }
    ASSERT_GT(all.runs, 0);
    EXPECT_GE(static_cast<double>(all.moving) / all.runs, 0.75) << all.moving << " of " << all.runs;
}

TEST(ChartGenerator, PlayerBarsOfAPhraseRepeatAMotif) {
    // Per eight-bar phrase, the rhythm (eighths with a note) of each later player bar against
    // the phrase's first one: the same, or one eighth changed.
    int repeats = 0, close = 0, same = 0;
    for (const SongSource& song : Songs().Songs()) {
        if (song.tutorial) continue;
        SongJob job = JobFor(song);
        const Style& style = *Songs().Styles().Find(song.style);
        SongTiming timing = job.Timing().Swung(style.swing, style.swingSixteenths);
        Chart chart = job.MakeChart();
        std::map<int, unsigned> motif;
        for (int bar = timing.FirstNoteBar(); bar < timing.EndNoteBar(); ++bar) {
            const ChartSection& section = chart.sections[bar];
            if (!section.mustHitSection || section.notes.empty()) continue;
            unsigned rhythm = 0;
            for (const ChartNote& note : section.notes)
                for (int eighth = 0; eighth < 8; ++eighth)
                    if (std::abs(timing.StepTime(bar, 2 * eighth) - note.timeMs / 1000.0) < 0.001) rhythm |= 1u << eighth;
            auto [first, isFirst] = motif.emplace((bar - timing.FirstNoteBar()) / 8, rhythm);
            if (isFirst) continue;
            ++repeats;
            close += std::popcount(first->second ^ rhythm) <= 1;
            same += first->second == rhythm;
        }
    }
    ASSERT_GT(repeats, 0);
    EXPECT_GE(static_cast<double>(close) / repeats, 0.9) << close << " of " << repeats;
    // ... and not a copy every time.
    EXPECT_LT(same, repeats);
}

TEST(ChartGenerator, AMissedNoteNeverBoxesTheHeroIn) {
    // Busy opponent styles playing two lanes on every downbeat, at many tempos: every single
    // miss leaves a way out.
    for (const char* name : {"rock", "chiptune", "funk"}) {
        Style style = *Songs().Styles().Find(name);
        style.opponentDoubleChance = 1.0;
        for (std::uint64_t seed = 1; seed <= 8; ++seed) {
            Chart chart = ChartGenerator(SongTiming::ForSong(90 + 10 * seed, 60), style, seed).Generate();
            EXPECT_FALSE(PlayabilityCheck::FirstUnrecoverableMiss(chart.Timeline())) << name << " seed " << seed;
        }
    }
}

TEST(ChartGenerator, FollowsFromTheSeedAlone) {
    SongSource song = SongNamed("thunder-bucket");
    nlohmann::json first = JobFor(song).MakeChart().ToJson();
    EXPECT_EQ(JobFor(song).MakeChart().ToJson(), first);
    song.seed += 1;
    EXPECT_NE(JobFor(song).MakeChart().ToJson(), first);
}

TEST(ChartGenerator, DensityGrowsWithTempoButStaysHumane) {
    const Style& rock = *Songs().Styles().Find("rock");
    EXPECT_LT(ChartGenerator::NotesPerSecond(rock, 90), ChartGenerator::NotesPerSecond(rock, 150));
    Style frantic = rock;
    frantic.notesPerSecond = 4.0;
    EXPECT_LE(ChartGenerator::NotesPerSecond(frantic, 180), PlayRules::kMaxNotesPerSecond);
}

TEST(ChartGenerator, FastTempoKeepsNotesApart) {
    // At 180 bpm an eighth is shorter than the closest two notes of one owner may be.
    Style busy = *Songs().Styles().Find("chiptune");
    busy.notesPerSecond = 4.0;
    SongTiming timing = SongTiming::ForSong(180, 90);
    Chart chart = ChartGenerator(timing, busy, 99).Generate();
    EXPECT_TRUE(PlayabilityCheck::Check(chart.Timeline(), timing.MusicSeconds()).empty());
}

TEST(ChartGenerator, ManySeedsStayPlayable) {
    // The content uses a few seeds per style; the rules must hold for any seed an author picks.
    for (const auto& [name, style] : Songs().Styles().Styles()) {
        for (std::uint64_t seed = 1; seed <= 12; ++seed) {
            SongTiming timing = SongTiming::ForSong(80 + 6 * seed, 90);
            Chart chart = ChartGenerator(timing, style, seed).Generate();
            for (const std::string& problem : PlayabilityCheck::Check(chart.Timeline(), timing.MusicSeconds()))
                ADD_FAILURE() << name << " seed " << seed << ": " << problem;
        }
    }
}

TEST(TutorialChart, AlternatesSingleLaneBarsWithRests) {
    SongJob job = JobFor(SongNamed("tutorial"));
    SongTiming timing = job.Timing();
    Chart chart = job.MakeChart();
    int lastPlayerLane = -1;
    for (int bar = timing.FirstNoteBar(); bar < timing.EndNoteBar(); ++bar) {
        const ChartSection& section = chart.sections[bar];
        int inPhrase = (bar - timing.FirstNoteBar()) % 4;
        if (inPhrase % 2 == 1 || section.notes.empty()) {
            EXPECT_TRUE(section.notes.empty()) << "bar " << bar << " should rest";
            continue;
        }
        EXPECT_EQ(section.mustHitSection, inPhrase == 0) << "bar " << bar;
        ASSERT_EQ(section.notes.size(), 4u) << "one note per beat";
        for (size_t i = 1; i < section.notes.size(); ++i)
            EXPECT_LE(std::abs(section.notes[i].lane - section.notes[i - 1].lane), 1);
        // The opponent plays where the player just was, so the player learns to step aside.
        if (section.mustHitSection) {
            lastPlayerLane = section.notes.back().lane;
        } else {
            EXPECT_EQ(section.notes.front().lane, lastPlayerLane);
        }
    }
    EXPECT_LT(timing.Bpm(), 100.0);
}

TEST(TutorialChart, IsPlayableAsANewPlayerMeetsIt) {
    SongJob job = JobFor(SongNamed("tutorial"));
    std::vector<TimelineNote> timeline = job.MakeChart().Timeline();
    Chart::ReverseEnemyHit(timeline, SongJob::kTutorialReversePercent);
    EXPECT_TRUE(timeline.front().mustHit);
    EXPECT_FALSE(timeline.back().mustHit);
    EXPECT_TRUE(PlayabilityCheck::Check(timeline, job.Timing().MusicSeconds()).empty());
}

} // namespace
} // namespace content
