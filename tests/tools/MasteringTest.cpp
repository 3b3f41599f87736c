// Mastering brings any piece to the game's loudness with its true peak under the ceiling, and
// the limiter touches only what would pass the ceiling.
#include "tools/content/Mastering.h"
#include "tools/content/LoudnessMeter.h"
#include "tools/content/TruePeak.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace content {
namespace {

// A quiet tone with a loud click every half second: far more peak than loudness, as a drum
// kit over a soft pad.
AudioBuffer PeakyMusic(double toneAmplitude, double clickAmplitude) {
    AudioBuffer audio(2, AudioBuffer::FramesFor(8.0));
    for (size_t frame = 0; frame < audio.Frames(); ++frame) {
        const double t = static_cast<double>(frame) / AudioBuffer::kSampleRate;
        double value = toneAmplitude * std::sin(2.0 * std::numbers::pi * 440.0 * t);
        const double sinceClick = std::fmod(t, 0.5);
        if (sinceClick < 0.01)
            value += clickAmplitude * std::sin(2.0 * std::numbers::pi * 2000.0 * t) * (1.0 - sinceClick / 0.01);
        audio.At(frame, 0) = static_cast<float>(value);
        audio.At(frame, 1) = static_cast<float>(value * 0.9);
    }
    return audio;
}

TEST(Mastering, BringsQuietAndLoudPiecesToTheTargetUnderTheCeiling) {
    for (double scale : {0.05, 0.3, 1.0}) {
        AudioBuffer audio = PeakyMusic(0.05 * scale, 0.9 * scale);
        const Mastering::Result result = Mastering::Master(audio, -16.0, -1.6);
        EXPECT_NEAR(LoudnessMeter(audio).Integrated(), -16.0, 0.06) << scale;
        EXPECT_NEAR(result.lufs, -16.0, 0.06) << scale;
        EXPECT_LE(TruePeak::Decibels(audio), -1.5) << scale;
        EXPECT_LT(result.deepestReduction, -3.0) << "the clicks had to be held down";
    }
}

TEST(Mastering, LeavesWhatStaysUnderTheCeilingAlone) {
    AudioBuffer audio = PeakyMusic(0.2, 0.0);
    const AudioBuffer before = audio;
    EXPECT_EQ(Mastering::Limit(audio, 0.5), 0.0);
    EXPECT_EQ(audio.Samples(), before.Samples());
}

TEST(Mastering, TurnsTheGainDownAroundAPeakOnly) {
    // One loud click in a steady tone: the tone well before and after it keeps its level.
    AudioBuffer audio(1, AudioBuffer::FramesFor(1.0));
    for (size_t frame = 0; frame < audio.Frames(); ++frame)
        audio.At(frame, 0) = static_cast<float>(
            0.3 * std::sin(2.0 * std::numbers::pi * 300.0 * static_cast<double>(frame) / AudioBuffer::kSampleRate));
    const size_t click = audio.Frames() / 2;
    audio.At(click, 0) = 1.0f;
    const AudioBuffer before = audio;
    EXPECT_NEAR(Mastering::Limit(audio, 0.5), 20.0 * std::log10(0.5), 0.5);
    EXPECT_LE(TruePeak::PerFrame(audio)[click], 0.52f);
    EXPECT_EQ(audio.At(click - AudioBuffer::FramesFor(0.01), 0), before.At(click - AudioBuffer::FramesFor(0.01), 0));
    EXPECT_NEAR(audio.At(click + AudioBuffer::FramesFor(0.4), 0), before.At(click + AudioBuffer::FramesFor(0.4), 0),
                0.01);
}

TEST(Mastering, KeepsSilenceSilent) {
    AudioBuffer audio(2, AudioBuffer::FramesFor(2.0));
    const Mastering::Result result = Mastering::Master(audio);
    EXPECT_EQ(result.lufs, LoudnessMeter::kSilence);
    EXPECT_EQ(audio.Peak(), 0.0f);
}

} // namespace
} // namespace content
