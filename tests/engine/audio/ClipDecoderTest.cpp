// Decoding a whole clip as the music path plays it: its samples start with the clip's first
// sample and last as long as the clip, and what cannot be decoded says why.
#include "engine/audio/ClipDecoder.h"
#include "engine/audio/WavWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace engine {
namespace {

TEST(ClipDecoder, DecodesFromTheFirstSampleToTheLast) {
    // Half a second of silence, then a full-scale click and silence again: the click must
    // come out exactly where it is in the file.
    std::vector<std::int16_t> samples(44100, 0);
    samples[22050] = 30000;
    const ClipDecoder::Decoded decoded = ClipDecoder::DecodeMono(WavWriter::Encode(samples, 44100, 1));
    ASSERT_TRUE(decoded.error.empty()) << decoded.error;
    ASSERT_EQ(decoded.sampleRate, 44100);
    EXPECT_EQ(decoded.samples.size(), 44100u);
    const auto loudest = std::max_element(decoded.samples.begin(), decoded.samples.end(),
                                          [](float a, float b) { return std::abs(a) < std::abs(b); });
    EXPECT_EQ(loudest - decoded.samples.begin(), 22050);
    EXPECT_NEAR(*loudest, 30000.0f / 32768.0f, 0.01f);
}

TEST(ClipDecoder, KeepsTheChannelsApartWhenAskedForStereo) {
    // A click on the left channel only, then one on the right only: each must stay on its side.
    std::vector<std::int16_t> samples(2 * 22050, 0);
    samples[2 * 5000] = 30000;
    samples[2 * 15000 + 1] = -20000;
    const ClipDecoder::Decoded decoded = ClipDecoder::DecodeStereo(WavWriter::Encode(samples, 44100, 2));
    ASSERT_TRUE(decoded.error.empty()) << decoded.error;
    ASSERT_EQ(decoded.channels, 2);
    ASSERT_EQ(decoded.samples.size(), samples.size());
    EXPECT_NEAR(decoded.samples[2 * 5000], 30000.0f / 32768.0f, 0.01f);
    EXPECT_EQ(decoded.samples[2 * 5000 + 1], 0.0f);
    EXPECT_EQ(decoded.samples[2 * 15000], 0.0f);
    EXPECT_NEAR(decoded.samples[2 * 15000 + 1], -20000.0f / 32768.0f, 0.01f);
}

TEST(ClipDecoder, SaysWhyItCannotDecode) {
    EXPECT_EQ(ClipDecoder::DecodeMono({}).error, "no data");
    const std::vector<std::byte> garbage(1000, std::byte{0x5a});
    const ClipDecoder::Decoded decoded = ClipDecoder::DecodeMono(garbage);
    EXPECT_FALSE(decoded.error.empty());
    EXPECT_TRUE(decoded.samples.empty());
}

} // namespace
} // namespace engine
