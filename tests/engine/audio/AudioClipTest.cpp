/*
 * Checks that a clip built from memory or from a file takes its length from the decoded sound,
 * keeps its own encoded bytes, and turns undecodable or unreadable input into an error result plus
 * a logged line. The parameterised suites feed generated tones and broken byte strings through
 * LoadMemory. The ClipFile fixture writes real files into a directory of its own and removes it
 * after each test.
 */
#include "engine/audio/AudioClip.h"
#include "engine/audio/WavWriter.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

namespace engine {
namespace {

// Returns a view, not a copy, so the string must outlive the span; the test parameter it is used
// on does.
std::span<const std::byte> AsBytes(const std::string& text) { return std::as_bytes(std::span(text)); }

struct LengthCase {
    double seconds;
    int sampleRate;
    int channels;
};

class ClipLength : public testing::TestWithParam<LengthCase> {};

TEST_P(ClipLength, ComesFromTheDecodedFile) {
    const LengthCase c = GetParam();
    // Each case has a whole number of samples per channel, such as 1.5 s at 22050 Hz = 33075, so
    // no rounding blurs the expected length.
    const auto loaded = AudioClip::LoadMemory("tone", WavWriter::Tone(c.seconds, c.sampleRate, c.channels));
    ASSERT_TRUE(loaded.Ok()) << loaded.error;
    EXPECT_EQ(loaded.clip.Name(), "tone");
    EXPECT_DOUBLE_EQ(loaded.clip.Length(), c.seconds);
}

INSTANTIATE_TEST_SUITE_P(Wav, ClipLength,
                         testing::Values(LengthCase{1.5, 22050, 1}, LengthCase{0.25, 44100, 2},
                                         LengthCase{30.0, 44100, 2}, LengthCase{2.0, 8000, 1}));

struct BadCase {
    const char* what;
    std::string bytes;
};

class UndecodableClip : public testing::TestWithParam<BadCase> {};

TEST_P(UndecodableClip, IsAnErrorResultAndALoggedLine) {
    LogCapture log;
    const auto loaded = AudioClip::LoadMemory("broken", AsBytes(GetParam().bytes));
    EXPECT_FALSE(loaded.Ok());
    EXPECT_TRUE(loaded.clip.IsEmpty());
    // rfind with position 0 can match only at the start, which makes this a prefix test; the
    // decoder's reason after the prefix is left open.
    EXPECT_EQ(loaded.error.rfind("audio: cannot decode broken: ", 0), 0u) << loaded.error;
    EXPECT_TRUE(log.Contains(LogLevel::Error, loaded.error));
}

// The fixed seed gives the same noise in every run, so a failure can be repeated. Unsigned
// arithmetic wraps at 32 bits by definition, and the top byte of each state is used.
std::string RandomBytes(std::size_t count) {
    std::string bytes(count, '\0');
    std::uint32_t state = 12345;
    for (char& b : bytes) {
        state = state * 1664525u + 1013904223u;
        b = static_cast<char>(state >> 24);
    }
    return bytes;
}

// The WAV case passes its length of 16 explicitly because the literal holds zero bytes, at which a
// plain C string would end.
INSTANTIATE_TEST_SUITE_P(
    Bytes, UndecodableClip,
    testing::Values(BadCase{"empty", ""}, BadCase{"text", std::string(2000, 'x') + " not a sound file"},
                    BadCase{"noise", RandomBytes(5000)},
                    BadCase{"a WAV cut inside its header", std::string("RIFF\x24\x10\0\0WAVEfmt ", 16)}),
    [](const auto& param) {
        std::string name;
        for (const char ch : std::string(param.param.what)) {
            // Test names may not hold spaces, so "a WAV cut inside its header" becomes
            // a_WAV_cut_inside_its_header. The cast keeps negative char values out of isalnum,
            // where they are undefined.
            name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
        }
        return name;
    });

class ClipFile : public testing::Test {
protected:
    // remove_all accepts a directory that does not exist, as in the test that never calls Write.
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::filesystem::path Write(const std::string& fileName, const std::vector<std::byte>& bytes) {
        std::filesystem::create_directories(dir_);
        const auto path = dir_ / fileName;
        // The temporary stream closes at the end of this statement, so the file is flushed before
        // the path is returned.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return path;
    }

    // The process id keeps test processes running at the same time out of each other's files.
    std::filesystem::path dir_ =
        std::filesystem::temp_directory_path() / ("beatroad-audio-" + std::to_string(::getpid()));
};

TEST_F(ClipFile, IsNamedAfterTheFileAndKeepsItsBytesAfterTheFileIsGone) {
    const auto path = Write("Tutorial.wav", WavWriter::Tone(0.5, 22050));
    const auto loaded = AudioClip::LoadFile(path);
    ASSERT_TRUE(loaded.Ok()) << loaded.error;
    // Removed before the checks, so a clip that went back to the file for its data would fail
    // them.
    std::filesystem::remove(path);

    EXPECT_EQ(loaded.clip.Name(), "Tutorial");
    EXPECT_DOUBLE_EQ(loaded.clip.Length(), 0.5);
    const AudioClip copy = loaded.clip;
    EXPECT_EQ(copy, loaded.clip);
    // Compares pointers: copying a clip shares the encoded buffer instead of duplicating it.
    EXPECT_EQ(copy.EncodedBytes().get(), loaded.clip.EncodedBytes().get());
    EXPECT_EQ(copy.EncodedBytes()->size(), WavWriter::Tone(0.5, 22050).size());
}

TEST_F(ClipFile, ThatCannotBeReadIsAnError) {
    LogCapture log;
    const auto loaded = AudioClip::LoadFile(dir_ / "missing.ogg");
    EXPECT_FALSE(loaded.Ok());
    EXPECT_NE(loaded.error.find("audio: cannot read "), std::string::npos) << loaded.error;
    EXPECT_NE(loaded.error.find("missing.ogg"), std::string::npos);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "audio: cannot read "));
}

TEST(AudioClipMemory, OwnsACopyOfTheBytesSoTheArchiveCanBeReleased) {
    auto archive = std::make_unique<std::vector<std::byte>>(WavWriter::Tone(0.75, 8000));
    const auto loaded = AudioClip::LoadMemory("hit", *archive);
    ASSERT_TRUE(loaded.Ok());
    // Copied before the archive is released, so the comparison below has bytes that are still
    // alive.
    const std::vector<std::byte> original = *archive;
    archive.reset();
    EXPECT_EQ(*loaded.clip.EncodedBytes(), original);
    EXPECT_DOUBLE_EQ(loaded.clip.Length(), 0.75);
}

TEST(AudioClipMemory, EmptyClipIsNoClip) {
    const AudioClip none;
    EXPECT_TRUE(none.IsEmpty());
    EXPECT_EQ(none.Name(), "");
    EXPECT_EQ(none.Length(), 0.0);
    EXPECT_EQ(none.EncodedBytes(), nullptr);
}

} // namespace
} // namespace engine
