// Rendering and the sound effects: one short fluidsynth smoke render, the effects checked for
// what they must sound like, and the loop and file helpers.
#include "engine/core/Log.h"
#include "tools/content/AudioBuffer.h"
#include "tools/content/EffectSynth.h"
#include "tools/content/SoundClips.h"
#include "tools/content/SpectrumMeter.h"
#include "tools/content/SynthRenderer.h"
#include "tools/content/WavWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>

namespace content {
namespace {

// Power of one frequency over a stretch of channel 0 (Goertzel).
double PowerAt(const AudioBuffer& audio, double hz, double from, double to) {
    // The end is cut to the buffer's length, but the start is not: it has to lie before the end,
    // or the frame count below goes wrong.
    size_t first = AudioBuffer::FramesFor(from), last = std::min(AudioBuffer::FramesFor(to), audio.Frames());
    double coefficient = 2.0 * std::cos(2.0 * std::numbers::pi * hz / AudioBuffer::kSampleRate);
    double s1 = 0.0, s2 = 0.0;
    // The cast is only there to call At; nothing is written.
    AudioBuffer& samples = const_cast<AudioBuffer&>(audio);
    // The recurrence acts as a resonator tuned to hz: s1 and s2 are its last two states, and the
    // power is worked out from them once at the end.
    for (size_t i = first; i < last; ++i) {
        double s = samples.At(i, 0) + coefficient * s1 - s2;
        s2 = s1;
        s1 = s;
    }
    // For a steady tone this still grows with the length of the stretch, so only results over
    // equally long stretches can be compared.
    return (s1 * s1 + s2 * s2 - coefficient * s1 * s2) / static_cast<double>(last - first);
}

// Fundamental frequency of channel 0 over a stretch, from its autocorrelation: the shortest
// period whose correlation comes close to the best one (so a period of two cycles never wins).
double PitchOf(const AudioBuffer& audio, double from, double to) {
    AudioBuffer& samples = const_cast<AudioBuffer&>(audio);
    // Neither end is cut to the buffer here, so the stretch has to lie inside it.
    size_t first = AudioBuffer::FramesFor(from), last = AudioBuffer::FramesFor(to);
    // At 44100 Hz these are lags of 44 and 1102 samples, which limits the pitches found to about
    // 1000 Hz down to 40 Hz.
    int shortest = AudioBuffer::kSampleRate / 1000, longest = AudioBuffer::kSampleRate / 40;
    std::vector<double> correlation(longest + 1, 0.0);
    for (int lag = shortest; lag <= longest; ++lag)
        for (size_t i = first; i + lag < last; ++i) correlation[lag] += samples.At(i, 0) * samples.At(i + lag, 0);
    double best = *std::max_element(correlation.begin(), correlation.end());
    // The first lag to reach nine tenths comes a little before the peak itself, so the pitch reads
    // slightly high and callers need a tolerance for it.
    for (int lag = shortest; lag <= longest; ++lag)
        if (correlation[lag] >= 0.9 * best) return static_cast<double>(AudioBuffer::kSampleRate) / lag;
    return 0.0;
}

TEST(SynthRenderer, RendersAScoreWhereItsNotesAre) {
    Score score;
    score.lengthSeconds = 2.0;
    score.channels = {{0, 0, 0, 110, 64, 0}}; // piano, no reverb
    score.notes = {{1.0, 0.5, 0, 69, 110}};   // A4 = 440 Hz at 1 s
    SynthRenderer synth(BEATROAD_SOUNDFONT);
    std::optional<AudioBuffer> audio = synth.Render(score);
    ASSERT_TRUE(audio);
    EXPECT_EQ(audio->Channels(), 2);
    // Two seconds at 44100 frames a second, however short the note is.
    EXPECT_EQ(audio->Frames(), 88200u);
    EXPECT_LT(audio->Rms(0.0, 0.95), 1e-4) << "sound before the note";
    EXPECT_GT(audio->Rms(1.0, 1.4), 0.005) << "no sound during the note";
    // No note is played at 370 Hz. A ratio of the two powers keeps the check independent of how
    // loud the soundfont is.
    EXPECT_GT(PowerAt(*audio, 440.0, 1.0, 1.4), 20.0 * PowerAt(*audio, 370.0, 1.0, 1.4));
}

TEST(SynthRenderer, ControllersChangeAPartsLevelAndBrightness) {
    // A held square-wave chord, with a controller changed at 1 s: after it, the chord against
    // the same chord left alone. Expression at a quarter makes it quieter; brightness closed
    // takes the top off and leaves the fundamentals.
    auto render = [](std::vector<ScoreControl> controls) {
        Score score;
        score.lengthSeconds = 2.0;
        score.channels = {{0, 0, 80, 110, 64, 0}};
        score.notes = {{0.0, 2.0, 0, 60, 100}, {0.0, 2.0, 0, 64, 100}, {0.0, 2.0, 0, 67, 100}};
        score.controls = std::move(controls);
        // A new synthesizer for every call, so no controller value carries over from one render to
        // the next.
        return *SynthRenderer(BEATROAD_SOUNDFONT).Render(score);
    };
    const AudioBuffer plain = render({});
    // Time 1 s, channel 0, controller 11 (expression), value 32 of 127.
    const AudioBuffer quieter = render({{1.0, 0, 11, 32}});
    // Controller 74 is brightness, here fully closed.
    const AudioBuffer darker = render({{1.0, 0, 74, 0}});
    // Both windows keep away from the change at 1 s, so this one must match the plain render and
    // the next ones must not.
    EXPECT_NEAR(quieter.Rms(0.4, 0.9), plain.Rms(0.4, 0.9), 1e-6) << "nothing changes before the controller";
    EXPECT_LT(quieter.Rms(1.2, 1.8), 0.3 * plain.Rms(1.2, 1.8));
    // The centroid is the balance point of the spectrum, so losing the upper partials lowers it
    // even where the level stays much the same.
    EXPECT_LT(SpectrumMeter(darker).Centroid(1.2, 1.8), 0.8 * SpectrumMeter(plain).Centroid(1.2, 1.8));
    EXPECT_GT(darker.Rms(1.2, 1.8), 0.3 * plain.Rms(1.2, 1.8)) << "darker, not silent";
}

TEST(SynthRenderer, MissingSoundfontIsAnError) {
    Score score;
    score.lengthSeconds = 0.1;
    // Set up before the synthesizer exists, so the error is caught whether it is logged on
    // construction or on rendering.
    engine::LogCapture log;
    SynthRenderer synth("/nonexistent/none.sf2");
    EXPECT_FALSE(synth.Render(score));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "cannot load soundfont /nonexistent/none.sf2"));
}

TEST(EffectSynth, CountdownBeepsAreLowerAndShorterThanTheGo) {
    AudioBuffer beep = EffectSynth::CountdownBeep(false);
    AudioBuffer go = EffectSynth::CountdownBeep(true);
    // Each sound is tested for its own tone against the other's, so exchanging the two would fail.
    EXPECT_GT(PowerAt(beep, EffectSynth::kBeepHz, 0.0, 0.1), 10.0 * PowerAt(beep, EffectSynth::kGoHz, 0.0, 0.1));
    EXPECT_GT(PowerAt(go, EffectSynth::kGoHz, 0.0, 0.1), 10.0 * PowerAt(go, EffectSynth::kBeepHz, 0.0, 0.1));
    EXPECT_LT(beep.Seconds(), go.Seconds());
}

TEST(EffectSynth, DeathSoundFalls) {
    AudioBuffer death = EffectSynth::Death();
    // Both windows lie well inside the fall and are short, so the pitch changes little within
    // each.
    double early = PitchOf(death, 0.1, 0.2), late = PitchOf(death, 0.7, 0.8);
    // The expected glide drops three octaves a second from 440 Hz, read at the middle of each
    // window: about 322 Hz at 0.15 s and 92 Hz at 0.75 s.
    EXPECT_NEAR(early, 440.0 * std::pow(2.0, -3.0 * 0.15), 40.0);
    EXPECT_NEAR(late, 440.0 * std::pow(2.0, -3.0 * 0.75), 15.0);
    EXPECT_LT(death.Rms(0.95, 1.0), 0.2 * death.Rms(0.2, 0.5)) << "it fades out";
}

TEST(EffectSynth, SplashIsBrightAndClickIsShort) {
    AudioBuffer splash = EffectSynth::Splash();
    // 1200 Hz serves as the reference beside the ping: plain noise would be about as strong at
    // both.
    EXPECT_GT(PowerAt(splash, 1568.0, 0.0, 0.1), 10.0 * PowerAt(splash, 1200.0, 0.0, 0.1)) << "the metallic ping";
    EXPECT_LT(splash.Rms(0.35, 0.4), 0.05 * splash.Rms(0.0, 0.1)) << "it dies away";
    AudioBuffer click = EffectSynth::Click();
    EXPECT_LE(click.Seconds(), 0.05);
    EXPECT_LT(click.Rms(0.03, 0.04), 0.05 * click.Rms(0.0, 0.01));
}

TEST(EffectSynth, EffectsStayBelowFullScaleAndStartSilently) {
    for (const AudioBuffer& effect : {EffectSynth::Click(), EffectSynth::Splash(), EffectSynth::Death(),
                                      EffectSynth::CountdownBeep(false), EffectSynth::CountdownBeep(true)}) {
        EXPECT_GT(effect.Peak(), 0.5f);
        EXPECT_LT(effect.Peak(), 1.0f);
        // A first sample away from zero would be heard as a click when the effect starts.
        EXPECT_EQ(effect.Samples().front(), 0.0f);
    }
}

TEST(SoundClips, EveryNameMakesAClipExceptUnknownOnes) {
    StyleBook styles = *StyleBook::Load(std::string(BEATROAD_SONGS_DIR) + "/styles.json");
    SynthRenderer synth(BEATROAD_SOUNDFONT);
    for (const char* effect : {"click", "soundSplash", "soundDeath", "begin0", "begin1", "begin2", "begin3"})
        EXPECT_TRUE(SoundClips::Make(effect, styles, synth)) << effect;
    // Opened only after the known names are done, so the message found can only come from the
    // unknown one.
    engine::LogCapture log;
    EXPECT_FALSE(SoundClips::Make("fanfare", styles, synth));
    EXPECT_TRUE(log.Contains("no sound named \"fanfare\""));
}

TEST(AudioBuffer, FoldTailMakesASeamlessLoop) {
    // Ten frames for a loop of four: the tail is longer than one pass, so folding it just once
    // would lose frames 8 and 9.
    AudioBuffer audio(1, 10);
    for (size_t i = 0; i < 10; ++i) audio.At(i, 0) = static_cast<float>(i);
    audio.FoldTail(4);
    // 0..3 plus what rang on after the loop: 4..7 onto the start and 8..9 onto the next pass.
    EXPECT_EQ(audio.Samples(), (std::vector<float>{0 + 4 + 8, 1 + 5 + 9, 2 + 6, 3 + 7}));
}

// Silence has a peak of zero, so scaling it to a target would divide by zero; it has to come out
// as zeros.
TEST(AudioBuffer, NormalizeLeavesSilenceAlone) {
    AudioBuffer silent(2, 100);
    silent.Normalize(0.9f);
    EXPECT_EQ(silent.Peak(), 0.0f);
    AudioBuffer loud(1, 2);
    // The largest sample is the negative one, so the peak has to be taken by magnitude: 0.5 / 2
    // gives a factor of 0.25 for both samples.
    loud.At(0, 0) = -2.0f;
    loud.At(1, 0) = 1.0f;
    loud.Normalize(0.5f);
    EXPECT_FLOAT_EQ(loud.At(0, 0), -0.5f);
    EXPECT_FLOAT_EQ(loud.At(1, 0), 0.25f);
}

TEST(AudioBuffer, RemoveDcOffsetCentresTheWaveAndKeepsWhatIsHeard) {
    // A 220 Hz tone sitting 0.02 off centre, as the chip pulse waves did.
    AudioBuffer audio(2, AudioBuffer::FramesFor(2.0));
    for (size_t i = 0; i < audio.Frames(); ++i)
        for (int channel = 0; channel < 2; ++channel)
            audio.At(i, channel) =
                0.02f +
                0.5f * static_cast<float>(std::sin(2.0 * std::numbers::pi * 220.0 * i / AudioBuffer::kSampleRate));
    // One second holds 220 whole cycles, so the constant offset adds next to nothing to this power
    // and before and after can be compared.
    const double tone = PowerAt(audio, 220.0, 1.0, 2.0);
    // Shows that the offset is there to begin with; otherwise the checks after the removal would
    // prove nothing.
    ASSERT_NEAR(audio.Mean(1), 0.02, 1e-3);
    audio.RemoveDcOffset();
    EXPECT_NEAR(audio.Mean(0), 0.0, 1e-3);
    EXPECT_NEAR(audio.Mean(1), 0.0, 1e-3);
    EXPECT_NEAR(PowerAt(audio, 220.0, 1.0, 2.0) / tone, 1.0, 0.01);
}

TEST(WavWriter, WritesPcmWithItsLengthAndClipsPeaks) {
    // The test does not create the subfolder, so Write has to.
    std::filesystem::path path = std::filesystem::path(testing::TempDir()) / "beatroad-wav-test" / "tone.wav";
    AudioBuffer audio(2, 3);
    // Three frames of two interleaved channels, left before right.
    audio.Samples() = {0.0f, 1.5f, -1.5f, 0.5f, 0.0f, 0.0f};
    ASSERT_TRUE(WavWriter::Write(audio, path));
    // No temporary file may be left beside the finished one.
    EXPECT_FALSE(std::filesystem::exists(path.string() + ".tmp"));
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A 44-byte header, then six samples of two bytes each.
    ASSERT_EQ(bytes.size(), 44u + 12u);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "RIFF");
    EXPECT_EQ(bytes[22], 2); // channels
    EXPECT_EQ(bytes[24] | (bytes[25] << 8) | (bytes[26] << 16), 44100);
    // PCM samples are little-endian; the cast to 16 bits brings back the sign.
    auto sample = [&](int i) { return static_cast<int16_t>(bytes[44 + 2 * i] | (bytes[45 + 2 * i] << 8)); };
    // 1.5 is held at full scale instead of wrapping round to a negative value. The negative side
    // stops at -32767, so the range is symmetric.
    EXPECT_EQ(sample(1), 32767);
    EXPECT_EQ(sample(2), -32767);
    // 0.5 * 32767 is 16383.5, so this expects rounding up; cutting off the fraction would give
    // 16383.
    EXPECT_EQ(sample(3), 16384);
    std::filesystem::remove_all(path.parent_path());
}

} // namespace
} // namespace content
