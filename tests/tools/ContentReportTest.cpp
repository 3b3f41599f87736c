// The content rules: each one catches the content that breaks it and passes content that
// keeps it, and the shipped charts keep every chart rule.
#include "tools/content/ContentReport.h"

#include "support/TempDir.h"
#include "tools/content/FileOutput.h"
#include "tools/content/SongJob.h"
#include "tools/content/WavWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

namespace content {
namespace {

using Figures = ContentReport::SongFigures;

// Two songs of one style and one of another, with figures that keep every rule.
std::vector<Figures> GoodSongs() {
    auto song = [](std::string name, std::string style, unsigned figure, double centre) {
        Figures f;
        f.name = std::move(name);
        f.style = std::move(style);
        f.bpm = 128;
        ContentReport::ChartFigures c;
        c.verse = 1.6, c.chorus = 3.0, c.breakdown = 0.4, c.lastChorus = 3.6, c.buildFirst = 3, c.buildSecond = 4;
        c.hasBuild = true;
        c.longestRest = 4.0, c.notes = 200, c.offEighth = 6, c.musicHasSixteenths = true, c.hardFigure = true;
        c.mostCommon = figure;
        // The songs share just the 0x0101 entry, 3 bars beside the 12 of a song's own figure. For
        // "one" and "three" the cosine is 9 / 169, about 0.05, so the histograms are far from
        // alike.
        c.rhythms = {{figure, 12}, {figure | 1u << 10, 4}, {0x0101u, 3}};
        f.chart = c;
        ContentReport::MusicFigures m;
        m.lufs = -16.1, m.truePeak = -1.5, m.chorusOverVerseDb = 4.0, m.verseCentroidHz = 900,
        m.chorusCentroidHz = 1200;
        // The first band is the one that differs: 8 against 2 keeps the two rock songs apart.
        // "three" has the same 8 as "one", which passes because their styles differ.
        m.profile = {centre, 2, 1, 0, -1, -2, -3, -4, -5};
        f.music = m;
        return f;
    };
    return {song("one", "rock", 0x1245u, 8.0), song("two", "rock", 0x2449u, 2.0),
            song("three", "lounge", 0x4891u, 8.0)};
}

const std::vector<ContentReport::LoopFigures> kLoops = {{"bg", -16.0, -2.0}, {"win", -15.8, -1.9}};

// breakIt edits fresh copies of the good figures, and `problem` is a piece of the text that must
// come back. `name` ends up in the test's name, so GoogleTest needs it unique and free of spaces.
struct Broken {
    const char* name;
    std::function<void(std::vector<Figures>&, std::vector<ContentReport::LoopFigures>&)> breakIt;
    const char* problem;
};

class ContentRules : public testing::TestWithParam<Broken> {};

TEST_P(ContentRules, CatchWhatBreaksThem) {
    std::vector<Figures> songs = GoodSongs();
    std::vector<ContentReport::LoopFigures> loops = kLoops;
    GetParam().breakIt(songs, loops);
    const std::vector<std::string> problems = ContentReport::FromFigures(songs, loops, true).Problems();
    // Exactly one problem is wanted, so a case must break its rule without touching a neighbouring
    // one, and a rule that fires on good figures fails here too. The assertion also stops the test
    // before problems[0] is read from an empty list.
    ASSERT_EQ(problems.size(), 1u) << (problems.empty() ? "none" : problems[0] + " / " + problems.back());
    EXPECT_NE(problems[0].find(GetParam().problem), std::string::npos) << problems[0];
}

// The good chorus of 3.0 is well over 30 % above the verse's 1.6; flatChorus puts it at 1.9, a
// rise of about 19 %. A last chorus of 2.8 falls under the other choruses' 3.0. sameMostCommonBar
// pairs songs of different styles, so that rule looks across styles. Switching off two of three
// Hard figures leaves the 1 its message counts.
INSTANTIATE_TEST_SUITE_P(
    Cases, ContentRules,
    testing::Values(
        Broken{"flatChorus", [](auto& s, auto&) { s[0].chart->chorus = 1.9; }, "a chorus needs 30 % more"},
        Broken{"busyBreakdown", [](auto& s, auto&) { s[0].chart->breakdown = 1.7; }, "not fewer than a verse"},
        Broken{"flatBuild", [](auto& s, auto&) { s[0].chart->buildSecond = 3; }, "a build does not rise"},
        Broken{"buildIntoNothing",
               [](auto& s, auto&) {
                   // The second half drops to 0 while hasBuild stays true, so an empty half has to
                   // be reported as a build that falls, not passed over as a song without one.
                   s[0].chart->buildFirst = 2;
                   s[0].chart->buildSecond = 0;
               },
               "a build does not rise (2.0 then 0.0"},
        Broken{"weakLastChorus", [](auto& s, auto&) { s[0].chart->lastChorus = 2.8; }, "not the densest section"},
        Broken{"longRest", [](auto& s, auto&) { s[1].chart->longestRest = 6.5; }, "waits 6.5 s"},
        Broken{"noSixteenths", [](auto& s, auto&) { s[1].chart->offEighth = 0; }, "its chart none"},
        Broken{"sameRhythms",
               [](auto& s, auto&) {
                   // Equal histograms have a cosine of 1, hence the 1.00 in the message.
                   // mostCommon is a field of its own; 7 matches no other song, so the rule about
                   // equal most common bars stays quiet.
                   s[1].chart->rhythms = s[0].chart->rhythms;
                   s[1].chart->mostCommon = 7;
               },
               "rhythm histograms 1.00 alike"},
        Broken{"sameMostCommonBar", [](auto& s, auto&) { s[2].chart->mostCommon = s[0].chart->mostCommon; },
               "the same most common bar"},
        Broken{"tooFewHardSongs", [](auto& s, auto&) { s[0].chart->hardFigure = s[1].chart->hardFigure = false; },
               "1 songs carry a Hard figure"},
        Broken{"quietSong", [](auto& s, auto&) { s[2].music->lufs = -17.3; }, "-17.3 LUFS"},
        Broken{"loudLoop", [](auto&, auto& l) { l[0].lufs = -14.6; }, "bg: -14.6 LUFS"},
        Broken{"hotPeak", [](auto& s, auto&) { s[0].music->truePeak = -0.4; }, "true peak -0.4 dBTP"},
        Broken{"softChorus", [](auto& s, auto&) { s[0].music->chorusOverVerseDb = 1.5; }, "+1.5 dB over verses"},
        Broken{"darkChorus", [](auto& s, auto&) { s[1].music->chorusCentroidHz = 850; }, "no brighter than verses"},
        Broken{"twinSounds", [](auto& s, auto&) { s[1].music->profile = s[0].music->profile; },
               "band profiles 0.0 dB apart"},
        Broken{"noMusic", [](auto& s, auto&) { s[1].music.reset(); }, "two: no music to measure"}),
    [](const testing::TestParamInfo<Broken>& param) { return std::string(param.param.name); });

TEST(ContentRules, PassContentThatKeepsThem) {
    EXPECT_TRUE(ContentReport::FromFigures(GoodSongs(), kLoops, true).Problems().empty());
    // Songs of different styles may sound alike; the tutorial is held to no chart rule.
    std::vector<Figures> songs = GoodSongs();
    songs[2].music->profile = songs[0].music->profile;
    // The copy keeps its good music and then gets chart figures that would be reported for another
    // song, such as a chorus of 0.5 under a verse of 1.6 and a rest of 9 s where 6.5 s is already
    // too long.
    Figures tutorial = songs[2];
    tutorial.name = "tutorial";
    tutorial.style = "tutorial";
    tutorial.tutorial = true;
    tutorial.chart->chorus = 0.5;
    tutorial.chart->longestRest = 9.0;
    tutorial.chart->hardFigure = false;
    tutorial.chart->mostCommon = songs[0].chart->mostCommon;
    tutorial.chart->rhythms = songs[0].chart->rhythms;
    songs.push_back(tutorial);
    for (const std::string& problem : ContentReport::FromFigures(songs, kLoops, true).Problems())
        ADD_FAILURE() << problem;
}

// A song as a build could write it wrongly: its real chart with the choruses' notes taken
// out, and its music as a quiet tone far below the game's loudness.
TEST(ContentRules, CatchABadChartAndAQuietMasterInTheFilesOfABuild) {
    const std::optional<SongFolder> folder = SongFolder::Load(BEATROAD_SONGS_DIR);
    ASSERT_TRUE(folder);
    // The chart problems expected below need the folder's first song to be an ordinary one, since
    // a tutorial is held to no chart rule.
    const SongSource& source = folder->Songs().front();
    const Style& style = *folder->Styles().Find(source.style);
    const SongJob job(source, style);
    const test::TempDir generated;

    Chart chart = job.MakeChart();
    const SongForm form(job.Timing());
    // A section's index is its bar number, so the form can be asked directly. The notes go but the
    // sections stay, and the chorus bars then average 0.00 player notes.
    for (size_t bar = 0; bar < chart.sections.size(); ++bar)
        if (form.SectionOf(static_cast<int>(bar)) == SongForm::Section::Chorus) chart.sections[bar].notes.clear();
    std::filesystem::create_directories(SongJob::ChartPath(generated.Path(), source.nameJson).parent_path());
    ASSERT_TRUE(FileOutput::WriteText(SongJob::ChartPath(generated.Path(), source.nameJson), chart.ToJson().dump()));

    AudioBuffer quiet(2, AudioBuffer::FramesFor(job.Timing().MusicSeconds()));
    // Both channels of the interleaved buffer get the same 440 Hz sine at amplitude 0.01, a peak
    // of -40 dBFS. Its level stays constant, which is why the choruses come out +0.0 dB over the
    // verses.
    for (size_t frame = 0; frame < quiet.Frames(); ++frame)
        quiet.Samples()[2 * frame] = quiet.Samples()[2 * frame + 1] =
            0.01f *
            static_cast<float>(std::sin(2.0 * M_PI * 440.0 * static_cast<double>(frame) / AudioBuffer::kSampleRate));
    std::filesystem::create_directories(SongJob::MusicPath(generated.Path(), source.nameJson).parent_path());
    ASSERT_TRUE(WavWriter::WriteDirect(quiet, SongJob::MusicPath(generated.Path(), source.nameJson)));

    const ContentReport::SongFigures song = ContentReport::MeasureSong(source, style, generated.Path());
    ASSERT_TRUE(song.chart && song.music) << "both files are read";
    // A single song can break further rules, such as the one on how many songs carry a Hard
    // figure, so the list is searched for the expected texts instead of being counted.
    const std::vector<std::string> problems = ContentReport::FromFigures({song}, kLoops, true).Problems();
    auto has = [&](const std::string& text) {
        return std::any_of(problems.begin(), problems.end(),
                           [&](const std::string& problem) { return problem.find(text) != std::string::npos; });
    };
    EXPECT_TRUE(has(source.nameJson + ": a chorus has 0.00 player notes per bar"));
    EXPECT_TRUE(has(source.nameJson + ": the last chorus"));
    EXPECT_TRUE(has("LUFS (wanted -16 within 1 LU)"));
    EXPECT_TRUE(has("choruses +0.0 dB over verses"));
}

TEST(ContentRules, TheShippedChartsKeepThem) {
    const std::optional<SongFolder> folder = SongFolder::Load(BEATROAD_SONGS_DIR);
    ASSERT_TRUE(folder);
    for (const std::string& problem : ContentReport::FromSources(*folder).Problems()) ADD_FAILURE() << problem;
}

} // namespace
} // namespace content
