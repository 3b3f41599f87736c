// Every song and music loop as the build wrote it and the game hears it (decoded by the game's
// own decoder): at the loudness every piece is mastered to, -16 LUFS integrated within 1 LU
// (EBU R128, BS.1770 gating), with its true peak at or below -1 dBTP, so no song plays louder
// than another or than the menu, and the decoder never clips.
#include "tools/content/DecodedMusic.h"
#include "tools/content/LoudnessMeter.h"
#include "tools/content/SongFolder.h"
#include "tools/content/SongJob.h"
#include "tools/content/TruePeak.h"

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
    static const std::optional<SongFolder> folder = SongFolder::Load(BEATROAD_SONGS_DIR);
    if (!folder) {
        std::fprintf(stderr, "content/songs does not load (see the lines above)\n");
        std::abort();
    }
    std::vector<std::filesystem::path> music;
    for (const SongSource& song : folder->Songs()) music.push_back(SongJob::MusicPath(BEATROAD_GENERATED_DIR, song.nameJson));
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
}

INSTANTIATE_TEST_SUITE_P(Music, EveryBuiltMusic, testing::ValuesIn(Music()),
                         [](const testing::TestParamInfo<std::filesystem::path>& param) {
                             std::string name = param.param.stem().string();
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

} // namespace
} // namespace content
