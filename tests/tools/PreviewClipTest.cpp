// The song menu's previews: the stretch the preview step chooses (the first chorus, whole
// bars, at most 15 s) and, for every built song, the shipped clip as the game hears it: mono,
// within its size and length, and the very stretch of the song's own music.
#include "tools/content/PreviewClip.h"
#include "engine/audio/ClipDecoder.h"
#include "engine/audio/Mp3Frames.h"
#include "tools/content/SongFolder.h"
#include "tools/content/SongForm.h"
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

// The first two tests check the choice of a stretch and its JSON form without built files; the
// parameterised one reads what was generated for each shipped song. There the stored stretch must
// match a fresh Choose, and its start then locates the same passage in the decoded song. Envelope
// turns both passages into rows of loudness values, which Correlation and a level ratio compare,
// because samples that went through separate MP3 encodings need not match one by one.
TEST(PreviewClipTest, ChoosesTheFirstChorusInWholeBarsOfAtMost15Seconds) {
    struct Case {
        double bpm, lengthSeconds;
    };
    const Case cases[] = {{60, 120}, {90, 100}, {120, 110}, {128, 95}, {150, 200}, {180, 60}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.bpm << " bpm, " << c.lengthSeconds << " s");
        const SongTiming timing = SongTiming::ForSong(c.bpm, c.lengthSeconds);
        const SongForm form(timing);
        const PreviewClip::Stretch stretch = PreviewClip::Choose("song", timing);
        const double bar = timing.BarSeconds();
        // Rounding recovers whole bar numbers for the loops below; the two near-equality checks
        // then prove that the rounding hid no fraction of a bar.
        const int first = static_cast<int>(std::lround(stretch.start / bar));
        const int bars = static_cast<int>(std::lround(stretch.seconds / bar));
        EXPECT_NEAR(stretch.start, first * bar, 1e-9) << "it starts on a bar";
        EXPECT_NEAR(stretch.seconds, bars * bar, 1e-9) << "whole bars";
        EXPECT_LE(stretch.seconds, PreviewClip::kLongestSeconds + 1e-9);
        // One more bar would pass the limit or the eight bars. With four-beat bars at 120 bpm a
        // bar is 2 s and eight are 16 s, so seven bars (14 s) pass, since 14 + 2 > 15, while six
        // fail.
        EXPECT_GT(stretch.seconds + bar, std::min(PreviewClip::kLongestSeconds, 8 * bar)) << "as much chorus as fits";
        // No earlier bar may be chorus, which makes this the first one; the next loop keeps the
        // stretch from running past the chorus's end.
        for (int b = 0; b < first; ++b) EXPECT_NE(form.SectionOf(b), SongForm::Section::Chorus) << "bar " << b;
        for (int b = first; b < first + bars; ++b)
            EXPECT_EQ(form.SectionOf(b), SongForm::Section::Chorus) << "bar " << b;
    }
}

TEST(PreviewClipTest, AStretchReadsBackAndRefusesIncompleteText) {
    const PreviewClip::Stretch stretch{"laser-lagoon", 20, 14};
    std::optional<PreviewClip::Stretch> back = PreviewClip::Stretch::FromJson(stretch.ToJson());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->nameJson, "laser-lagoon");
    EXPECT_EQ(back->start, 20);
    EXPECT_EQ(back->seconds, 14);
    // An object lacking "seconds" and a value that is no object must both give an empty optional
    // rather than an exception.
    EXPECT_FALSE(PreviewClip::Stretch::FromJson(nlohmann::json{{"nameJson", "a"}, {"start", 3}}));
    EXPECT_FALSE(PreviewClip::Stretch::FromJson(nlohmann::json::array()));
}

// Loudness of the samples in windows of `seconds`, one value a window.
std::vector<double> Envelope(const std::vector<float>& samples, size_t from, size_t count, int sampleRate,
                             double seconds) {
    const size_t window = static_cast<size_t>(seconds * sampleRate);
    std::vector<double> levels;
    // Only full windows count, so a shorter tail is dropped. Both ends are tested because the
    // requested range may reach past the samples; the result then just has fewer values.
    for (size_t start = from; start + window <= from + count && start + window <= samples.size(); start += window) {
        double sum = 0;
        for (size_t i = start; i < start + window; ++i) sum += double(samples[i]) * samples[i];
        // The root of the mean square, so positive and negative swings do not cancel.
        levels.push_back(std::sqrt(sum / window));
    }
    return levels;
}

// Pearson correlation over the common length: 1 means the same shape whatever the volume. For {1,
// 2, 3} and {2, 4, 6} the means are 2 and 4, ab is 4, aa 2 and bb 8, giving 4 / sqrt(16) = 1.
// Empty or constant input gives NaN, which fails the caller's greater-than check.
double Correlation(const std::vector<double>& a, const std::vector<double>& b) {
    const size_t n = std::min(a.size(), b.size());
    double ma = 0, mb = 0;
    for (size_t i = 0; i < n; ++i) ma += a[i], mb += b[i];
    ma /= n, mb /= n;
    double ab = 0, aa = 0, bb = 0;
    for (size_t i = 0; i < n; ++i) {
        ab += (a[i] - ma) * (b[i] - mb);
        aa += (a[i] - ma) * (a[i] - ma);
        bb += (b[i] - mb) * (b[i] - mb);
    }
    return ab / std::sqrt(aa * bb);
}

class EveryPreviewBuilt : public testing::TestWithParam<size_t> {};

TEST_P(EveryPreviewBuilt, IsASmallMonoClipOfTheSongsOwnStretch) {
    const SongSource& song = ShippedSongs().Songs().at(GetParam());
    // This comes before any file is opened, so the tutorial needs no preview files.
    if (song.tutorial) GTEST_SKIP() << "the tutorial is in no song list";
    const std::filesystem::path generated = BEATROAD_GENERATED_DIR;
    std::ifstream in(PreviewClip::StretchPath(generated, song.nameJson));
    // With exceptions off, a missing or malformed file parses to a discarded value instead of
    // throwing out of the test.
    std::optional<PreviewClip::Stretch> stretch =
        PreviewClip::Stretch::FromJson(nlohmann::json::parse(in, nullptr, false));
    ASSERT_TRUE(stretch) << song.nameJson;
    const SongJob job(song, *ShippedSongs().Styles().Find(song.style));
    // Choosing again from the song's current timing catches a stored stretch left over from
    // different song data.
    const PreviewClip::Stretch chosen = PreviewClip::Choose(song.nameJson, job.Timing());
    EXPECT_DOUBLE_EQ(stretch->start, chosen.start);
    EXPECT_DOUBLE_EQ(stretch->seconds, chosen.seconds);

    const std::vector<std::byte> clip = ReadBytes(PreviewClip::ClipPath(generated, song.nameJson));
    EXPECT_LE(clip.size(), PreviewClip::kLargestBytes);
    std::string error;
    std::optional<engine::Mp3Frames> frames = engine::Mp3Frames::Scan(clip, error);
    ASSERT_TRUE(frames) << error;
    EXPECT_EQ(frames->Channels(), 1);
    EXPECT_LE(frames->Seconds(), PreviewClip::kLongestSeconds + 0.1) << "the encoder pads its last frame only";

    const engine::ClipDecoder::Decoded heard = engine::ClipDecoder::DecodeMono(clip);
    const engine::ClipDecoder::Decoded music =
        engine::ClipDecoder::DecodeMono(ReadBytes(SongJob::MusicPath(generated, song.nameJson)));
    ASSERT_TRUE(heard.error.empty() && music.error.empty()) << heard.error << music.error;
    // The clip's sample count is used below as a length in the song's samples, which holds only
    // when both rates are equal.
    ASSERT_EQ(heard.sampleRate, music.sampleRate);
    EXPECT_NEAR(double(heard.samples.size()) / heard.sampleRate, stretch->seconds, 0.05);
    const auto from = static_cast<size_t>(stretch->start * music.sampleRate);
    const size_t count = heard.samples.size();
    // Windows of 50 ms are short enough to show single beats; a 14 s clip gives about 280 of them.
    const std::vector<double> clipLevels = Envelope(heard.samples, 0, count, heard.sampleRate, 0.05);
    const std::vector<double> songLevels = Envelope(music.samples, from, count, music.sampleRate, 0.05);
    EXPECT_GT(Correlation(clipLevels, songLevels), 0.9) << "its beats fall where the song's do";
    // These stay sums: both add the same number of windows, so their ratio equals the ratio of the
    // means. The allowed 1.5 dB is a factor of about 1.19 either way.
    double clipMean = 0, songMean = 0;
    for (size_t i = 0; i < std::min(clipLevels.size(), songLevels.size()); ++i)
        clipMean += clipLevels[i], songMean += songLevels[i];
    EXPECT_NEAR(20 * std::log10(clipMean / songMean), 0, 1.5) << "as loud as the song there (dB)";
}

// Range leaves out its end, so the parameters are exactly the valid indexes for at().
INSTANTIATE_TEST_SUITE_P(Songs, EveryPreviewBuilt, testing::Range<size_t>(0, ShippedSongs().Songs().size()),
                         ShippedSongTestName);

} // namespace
} // namespace content
