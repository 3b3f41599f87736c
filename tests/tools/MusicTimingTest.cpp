// Every generated song as the game hears it: decoded by the game's own decoder (an MP3
// decoder that ignores the encoder's leading delay would put the music ~50 ms behind the
// arrows), its first onset where the score made from the chart puts its first note, and its
// waveform centred.
#include "engine/audio/ClipDecoder.h"
#include "tools/content/SongFolder.h"
#include "tools/content/SongJob.h"

#include "support/content/ShippedSongs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>

namespace content {
namespace {

// Seconds of the first sample louder than a twentieth of the loudest in the first seconds.
double FirstOnset(const engine::ClipDecoder::Decoded& audio, double searchSeconds) {
    const size_t end = std::min(audio.samples.size(), static_cast<size_t>(searchSeconds * audio.sampleRate));
    float loudest = 0.0f;
    for (size_t i = 0; i < end; ++i) loudest = std::max(loudest, std::abs(audio.samples[i]));
    for (size_t i = 0; i < end; ++i)
        if (std::abs(audio.samples[i]) > loudest / 20.0f) return static_cast<double>(i) / audio.sampleRate;
    return -1.0;
}

class EverySongDecoded : public testing::TestWithParam<size_t> {};

TEST_P(EverySongDecoded, StartsWhereTheChartSaysAndSwingsAroundZero) {
    const SongSource& song = ShippedSongs().Songs().at(GetParam());
    const SongJob job(song, *ShippedSongs().Styles().Find(song.style));
    const Score score = job.MakeScore(job.MakeChart());
    ASSERT_FALSE(score.notes.empty());
    const double firstNote = score.notes.front().start;

    const engine::ClipDecoder::Decoded audio =
        engine::ClipDecoder::DecodeMono(ReadBytes(SongJob::MusicPath(BEATROAD_GENERATED_DIR, song.nameJson)));
    ASSERT_TRUE(audio.error.empty()) << audio.error;
    EXPECT_NEAR(FirstOnset(audio, firstNote + 2.0), firstNote, 0.005) << song.nameJson;

    double sum = 0.0;
    for (float sample : audio.samples) sum += sample;
    EXPECT_LT(std::abs(sum / static_cast<double>(audio.samples.size())), 0.002) << song.nameJson << ": DC offset";
}

INSTANTIATE_TEST_SUITE_P(Songs, EverySongDecoded, testing::Range<size_t>(0, ShippedSongs().Songs().size()),
                         ShippedSongTestName);

} // namespace
} // namespace content
