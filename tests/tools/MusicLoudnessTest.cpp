// Every song and music loop as the build wrote it and the game hears it (decoded by the game's
// own decoder): at the loudness every piece is mastered to, -16 LUFS integrated within 1 LU
// (EBU R128, BS.1770 gating), with its true peak at or below -1 dBTP, so no song plays louder
// than another or than the menu, and the decoder never clips. A song's choruses stand out from
// its verses: louder by 2.5 dB at least, and brighter.
#include "tools/content/ContentReport.h"
#include "tools/content/DecodedMusic.h"
#include "tools/content/LoudnessMeter.h"
#include "tools/content/SongFolder.h"
#include "tools/content/SongJob.h"
#include "tools/content/TruePeak.h"

#include "support/content/ShippedSongs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>

namespace content {
namespace {

constexpr double kTargetLufs = -16.0;
constexpr double kToleranceLu = 1.0;
constexpr double kMaxTruePeakDbtp = -1.0;

// Every built piece of music: the songs, then the menu and win loops.
std::vector<std::filesystem::path> Music() {
    std::vector<std::filesystem::path> music;
    for (const SongSource& song : ShippedSongs().Songs())
        music.push_back(SongJob::MusicPath(BEATROAD_GENERATED_DIR, song.nameJson));
    for (const char* loop : {"bg.mp3", "win.mp3"})
        music.push_back(std::filesystem::path(BEATROAD_GENERATED_DIR) / "Resources" / "Sounds" / loop);
    return music;
}

class EveryBuiltMusic : public testing::TestWithParam<std::filesystem::path> {};

TEST_P(EveryBuiltMusic, IsAtTheGamesLoudnessWithHeadroomForItsPeaks) {
    const std::optional<AudioBuffer> audio = DecodedMusic::Read(GetParam());
    ASSERT_TRUE(audio) << GetParam();
    ASSERT_EQ(audio->Channels(), 2);
    EXPECT_NEAR(LoudnessMeter(*audio).Integrated(), kTargetLufs, kToleranceLu) << "LUFS";
    EXPECT_LE(TruePeak::Decibels(*audio), kMaxTruePeakDbtp) << "dBTP";
    for (const SongSource& song : ShippedSongs().Songs()) {
        if (SongJob::MusicPath(BEATROAD_GENERATED_DIR, song.nameJson) != GetParam()) continue;
        const Style& style = *ShippedSongs().Styles().Find(song.style);
        const ContentReport::MusicFigures figures = ContentReport::MeasureMusic(
            *audio, SongJob(song, style).Timing().Swung(style.swing, style.swingSixteenths));
        EXPECT_GE(figures.chorusOverVerseDb, ContentReport::kChorusLouderDb) << "chorus over verse, dB";
        EXPECT_GT(figures.chorusCentroidHz, figures.verseCentroidHz) << "spectral centroid, Hz";
    }
}

INSTANTIATE_TEST_SUITE_P(Music, EveryBuiltMusic, testing::ValuesIn(Music()),
                         [](const testing::TestParamInfo<std::filesystem::path>& param) {
                             std::string name = param.param.stem().string();
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

} // namespace
} // namespace content
