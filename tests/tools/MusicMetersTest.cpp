// The meters the loudness rules and the content report stand on, against signals whose answer
// is known: BS.1770's own calibration (a full-scale 1 kHz tone in one channel reads -3.01
// LUFS), its gates, inter-sample peaks a sample peak misses, and where a spectrum's weight is.
#include "tools/content/LoudnessMeter.h"
#include "tools/content/SpectrumMeter.h"
#include "tools/content/TruePeak.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace content {
namespace {

// A sine of `amplitude` at `hz` on the given channels of a stereo buffer, from `from` to `to` s.
void AddTone(AudioBuffer& audio, double hz, double amplitude, double from, double to, bool left = true,
             bool right = true, double phase = 0.0) {
    for (size_t frame = AudioBuffer::FramesFor(from); frame < AudioBuffer::FramesFor(to) && frame < audio.Frames();
         ++frame) {
        const float value = static_cast<float>(
            amplitude *
            std::sin(2.0 * std::numbers::pi * hz * static_cast<double>(frame) / AudioBuffer::kSampleRate + phase));
        if (left) audio.At(frame, 0) += value;
        if (right) audio.At(frame, 1) += value;
    }
}

double Db(double amplitude) { return 20.0 * std::log10(amplitude); }

TEST(LoudnessMeter, ReadsTheCalibrationToneOfTheStandard) {
    struct Case {
        double amplitude;
        bool bothChannels;
        double lufs;
    };
    // A 1 kHz sine at full scale in one channel is -3.01 LUFS; both channels add 3 dB; the
    // level follows the amplitude.
    for (const Case& c :
         {Case{1.0, false, -3.01}, Case{1.0, true, 0.0}, Case{0.1, true, -20.0}, Case{0.1, false, -23.01}}) {
        AudioBuffer audio(2, AudioBuffer::FramesFor(10.0));
        AddTone(audio, 1000.0, c.amplitude, 0.0, 10.0, true, c.bothChannels);
        EXPECT_NEAR(LoudnessMeter(audio).Integrated(), c.lufs, 0.1) << c.amplitude << " both " << c.bothChannels;
    }
}

TEST(LoudnessMeter, WeighsLowAndHighFrequenciesAsTheEarDoes) {
    // The K-weighting cuts deep bass and lifts the top: equal tones read quieter at 40 Hz and
    // louder at 8 kHz than at 1 kHz.
    auto read = [](double hz) {
        AudioBuffer audio(2, AudioBuffer::FramesFor(5.0));
        AddTone(audio, hz, 0.1, 0.0, 5.0);
        return LoudnessMeter(audio).Integrated();
    };
    EXPECT_LT(read(40.0), read(1000.0) - 1.0);
    EXPECT_NEAR(read(8000.0) - read(1000.0), 4.0, 0.8);
}

TEST(LoudnessMeter, GatesSilenceAndQuietPassages) {
    // Silence is below the absolute gate; a passage 20 dB under the rest is below the relative
    // gate: neither pulls the integrated loudness down.
    AudioBuffer loudOnly(2, AudioBuffer::FramesFor(20.0));
    AddTone(loudOnly, 1000.0, 0.1, 0.0, 10.0);
    AudioBuffer withQuiet = loudOnly;
    AddTone(withQuiet, 1000.0, 0.01, 10.0, 20.0);
    EXPECT_NEAR(LoudnessMeter(loudOnly).Integrated(), -20.0, 0.1);
    EXPECT_NEAR(LoudnessMeter(withQuiet).Integrated(), -20.0, 0.1);
    EXPECT_EQ(LoudnessMeter(AudioBuffer(2, AudioBuffer::FramesFor(3.0))).Integrated(), LoudnessMeter::kSilence);
}

TEST(LoudnessMeter, MeasuresASpanWithoutGating) {
    AudioBuffer audio(2, AudioBuffer::FramesFor(20.0));
    AddTone(audio, 1000.0, 0.1, 0.0, 10.0);
    AddTone(audio, 1000.0, 0.01, 10.0, 20.0);
    const LoudnessMeter meter(audio);
    EXPECT_NEAR(meter.Span(0.0, 10.0), -20.0, 0.1);
    EXPECT_NEAR(meter.Span(10.0, 20.0), -40.0, 0.1);
    EXPECT_NEAR(meter.Span(0.0, 20.0), -20.0 + 10.0 * std::log10(0.505), 0.1);
}

TEST(TruePeak, FindsThePeakBetweenTheSamples) {
    // A sine at a quarter of the sample rate, 45 degrees off: every sample is at 0.707 of its
    // amplitude, the waveform itself reaches the amplitude between them.
    AudioBuffer audio(2, AudioBuffer::FramesFor(1.0));
    AddTone(audio, AudioBuffer::kSampleRate / 4.0, 0.5, 0.0, 1.0, true, false, std::numbers::pi / 4);
    EXPECT_NEAR(Db(audio.Peak()), Db(0.5 * std::numbers::sqrt2 / 2), 0.01);
    EXPECT_NEAR(TruePeak::Decibels(audio), Db(0.5), 0.3);
    EXPECT_EQ(TruePeak::Decibels(AudioBuffer(2, 100)), TruePeak::kSilence);
}

TEST(TruePeak, NeverReadsBelowTheSamplesAndPlacesEachPeakAtItsFrame) {
    AudioBuffer audio(1, 2000);
    audio.At(1000, 0) = 0.8f;
    const std::vector<float> peaks = TruePeak::PerFrame(audio);
    ASSERT_EQ(peaks.size(), 2000u);
    EXPECT_GE(peaks[1000], 0.8f);
    EXPECT_LT(peaks[900], 0.01f);
    EXPECT_LT(peaks[1100], 0.01f);
    EXPECT_GE(TruePeak::Decibels(audio), Db(0.8) - 1e-6);
}

TEST(SpectrumMeter, PutsATonesWeightWhereItSounds) {
    AudioBuffer audio(2, AudioBuffer::FramesFor(4.0));
    AddTone(audio, 1000.0, 0.3, 0.0, 2.0);
    AddTone(audio, 4000.0, 0.3, 2.0, 4.0);
    const SpectrumMeter meter(audio);
    EXPECT_NEAR(meter.Centroid(0.2, 1.8), 1000.0, 30.0);
    EXPECT_NEAR(meter.Centroid(2.2, 3.8), 4000.0, 60.0);
    const auto low = meter.BandProfile(0.2, 1.8);
    const auto high = meter.BandProfile(2.2, 3.8);
    EXPECT_EQ(std::max_element(low.begin(), low.end()) - low.begin(), 4) << "the 1 kHz band";
    EXPECT_EQ(std::max_element(high.begin(), high.end()) - high.begin(), 6) << "the 4 kHz band";
    EXPECT_NEAR(SpectrumMeter::Distance(low, low), 0.0, 1e-9);
    EXPECT_GT(SpectrumMeter::Distance(low, high), 10.0);
}

TEST(SpectrumMeter, ItsProfileIsTheShapeNotTheLevel) {
    AudioBuffer quiet(2, AudioBuffer::FramesFor(2.0));
    AddTone(quiet, 500.0, 0.05, 0.0, 2.0);
    AddTone(quiet, 2000.0, 0.02, 0.0, 2.0);
    AudioBuffer loud = quiet;
    for (float& sample : loud.Samples()) sample *= 8.0f;
    EXPECT_NEAR(SpectrumMeter::Distance(SpectrumMeter(quiet).BandProfile(0, 2), SpectrumMeter(loud).BandProfile(0, 2)),
                0.0, 0.01);
}

} // namespace
} // namespace content
