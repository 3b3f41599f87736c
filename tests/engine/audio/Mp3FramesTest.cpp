#include "engine/audio/Mp3Frames.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace engine {
namespace {

using Bytes = std::vector<std::byte>;

void Append(Bytes& bytes, std::initializer_list<int> values) {
    for (int v : values) bytes.push_back(static_cast<std::byte>(v));
}

// One MPEG-1 layer III frame of 128 kbit/s (index 9): 417 bytes at 44.1 kHz, 418 padded;
// 384 at 48 kHz (sample rate index 1).
// `mono` sets the channel mode; `info` writes an encoder's "Info" tag into it.
void AppendFrame(Bytes& bytes, bool padded = false, bool mono = false, bool info = false, int sampleRateIndex = 0) {
    const size_t start = bytes.size();
    Append(bytes, {0xFF, 0xFB, 0x90 | (sampleRateIndex << 2) | (padded ? 2 : 0), mono ? 0xC0 : 0x00});
    const size_t length = (sampleRateIndex == 0 ? 417 : 384) + (padded ? 1 : 0);
    bytes.resize(start + length, std::byte{0x55});
    if (info) std::memcpy(bytes.data() + start + 36, "Info", 4);
}

// An ID3v2 tag of 20 bytes of content, an info frame, `frames` audio frames and an ID3v1 tag.
Bytes Song(int frames) {
    Bytes bytes;
    Append(bytes, {'I', 'D', '3', 4, 0, 0, 0, 0, 0, 20});
    bytes.resize(bytes.size() + 20, std::byte{0xFF}); // tag content that looks like a sync
    AppendFrame(bytes, false, false, true);
    for (int i = 0; i < frames; ++i) AppendFrame(bytes, i % 3 == 2);
    Append(bytes, {'T', 'A', 'G'});
    bytes.resize(bytes.size() + 125);
    return bytes;
}

constexpr double kFrame = 1152.0 / 44100;

TEST(Mp3FramesTest, WalksTheAudioFramesPastTagsAndTheInfoFrame) {
    const Bytes song = Song(100);
    std::string error;
    std::optional<Mp3Frames> frames = Mp3Frames::Scan(song, error);
    ASSERT_TRUE(frames) << error;
    EXPECT_EQ(frames->FrameCount(), 100);
    EXPECT_EQ(frames->SampleRate(), 44100);
    EXPECT_EQ(frames->Channels(), 2);
    EXPECT_NEAR(frames->Seconds(), 100 * kFrame, 1e-9);
    EXPECT_EQ(frames->Kbps(), 128);
}

TEST(Mp3FramesTest, AnExcerptIsTheWholeFramesOfItsStretchAndOneBefore) {
    const Bytes song = Song(100);
    std::string error;
    const Mp3Frames frames = *Mp3Frames::Scan(song, error);
    const size_t firstAudio = 30 + 417; // the tag, then the info frame
    auto offsetOf = [&](int frame) {
        return firstAudio + static_cast<size_t>(frame) * 417 + static_cast<size_t>(frame / 3);
    };
    struct Case {
        double start, seconds;
        int firstFrame, endFrame; // the frames the excerpt holds: [first, end)
    };
    const Case cases[] = {
        {10.5 * kFrame, 20 * kFrame, 9, 31}, // from inside frame 10 to inside frame 30, one before
        {10 * kFrame + 1e-6, 5 * kFrame, 9, 16},
        {0, 3 * kFrame, 0, 3},               // at the start nothing lies before
        {95 * kFrame, 60 * kFrame, 94, 100}, // cut at the end of the music
        {-0.01, 3 * kFrame, 0, 3},           // a start before the music counts from its start
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "from " << c.start << " for " << c.seconds);
        const Mp3Frames::Excerpt excerpt = frames.Cut(c.start, c.seconds);
        const size_t begin = offsetOf(c.firstFrame);
        const size_t end = c.endFrame == 100 ? song.size() - 128 : offsetOf(c.endFrame);
        EXPECT_EQ(excerpt.bytes.data(), song.data() + begin);
        EXPECT_EQ(excerpt.bytes.size(), end - begin);
        EXPECT_NEAR(excerpt.startSeconds, c.firstFrame * kFrame, 1e-9);
        EXPECT_NEAR(excerpt.seconds, (c.endFrame - c.firstFrame) * kFrame, 1e-9);
        std::string again;
        std::optional<Mp3Frames> cut = Mp3Frames::Scan(excerpt.bytes, again);
        ASSERT_TRUE(cut) << again;
        EXPECT_EQ(cut->FrameCount(), c.endFrame - c.firstFrame) << "an excerpt is an MP3 of its own";
    }
    EXPECT_TRUE(frames.Cut(200, 5).bytes.empty()) << "past the end";
    EXPECT_TRUE(frames.Cut(1, 0).bytes.empty()) << "nothing asked";
}

TEST(Mp3FramesTest, TellsMonoFromStereoAndRefusesWhatIsNoLayerThree) {
    Bytes mono;
    for (int i = 0; i < 4; ++i) AppendFrame(mono, false, true);
    std::string error;
    EXPECT_EQ(Mp3Frames::Scan(mono, error)->Channels(), 1);

    struct Case {
        std::string name;
        Bytes bytes;
        std::string error;
    };
    Bytes rateChange;
    AppendFrame(rateChange);
    AppendFrame(rateChange, false, false, false, 1); // 48 kHz
    Bytes cutFrame;
    AppendFrame(cutFrame);
    cutFrame.resize(200);
    Bytes layerTwo;
    Append(layerTwo, {0xFF, 0xFD, 0x90, 0x00});
    layerTwo.resize(600);
    const Case cases[] = {
        {"empty", {}, "mp3: no MPEG layer III frame"},
        {"text", Bytes(300, std::byte{'a'}), "mp3: no MPEG layer III frame"},
        {"a frame cut short", cutFrame, "mp3: no MPEG layer III frame"},
        {"layer II", layerTwo, "mp3: no MPEG layer III frame"},
        {"a sample rate change", rateChange, "mp3: the frames change their sample rate"},
    };
    for (const Case& c : cases) {
        std::string why;
        EXPECT_FALSE(Mp3Frames::Scan(c.bytes, why).has_value()) << c.name;
        EXPECT_EQ(why, c.error) << c.name;
    }
}

} // namespace
} // namespace engine
