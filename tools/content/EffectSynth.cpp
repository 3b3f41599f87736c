/*
 * Computes each effect sample by sample as a sum of sines, in most cases with noise, shaped by
 * envelopes into a mono buffer. Levels inside a recipe matter only relative to one another,
 * because Finish fades both ends and then sets the peak. The noise generators and the filter are
 * locals of the call that uses them, so no state passes from one effect to the next.
 */
#include "tools/content/EffectSynth.h"

#include "tools/content/SeededRandom.h"

#include <cmath>
#include <numbers>

namespace content {
namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;
constexpr double kRate = AudioBuffer::kSampleRate;
constexpr float kEffectPeak = 0.85f;

double Noise(SeededRandom& random) { return random.Unit() * 2.0 - 1.0; }

// Fades the first and last few milliseconds so an effect never starts or stops with a click.
void Declick(AudioBuffer& audio, double fadeSeconds) {
    size_t fade = AudioBuffer::FramesFor(fadeSeconds);
    size_t frames = audio.Frames();
    // The gain is 0 at i = 0, so the first and last samples become exactly zero. Testing i <
    // frames keeps frames - 1 - i from wrapping when the buffer is shorter than the fade.
    for (size_t i = 0; i < fade && i < frames; ++i) {
        float gain = static_cast<float>(i) / static_cast<float>(fade);
        audio.At(i, 0) *= gain;
        audio.At(frames - 1 - i, 0) *= gain;
    }
}

// A state-variable band-pass filter; centre frequency may change every sample.
class BandPass {
public:
    explicit BandPass(double q) : damping_(1.0 / q) {}
    double Process(double input, double centreHz) {
        double f = 2.0 * std::sin(std::numbers::pi * centreHz / kRate);
        // Each update uses the result of the one before, so their order is part of the filter.
        // low_ and band_ carry over between calls, so one instance must see a sound's samples in
        // order.
        low_ += f * band_;
        double high = input - low_ - damping_ * band_;
        band_ += f * high;
        return band_;
    }

private:
    double damping_;
    double low_ = 0.0;
    double band_ = 0.0;
};

AudioBuffer Finish(AudioBuffer audio) {
    // The fade can lower the loudest sample, so it has to come before the peak is set.
    Declick(audio, 0.002);
    audio.Normalize(kEffectPeak);
    return audio;
}

} // namespace

AudioBuffer EffectSynth::Click() {
    AudioBuffer audio(1, AudioBuffer::FramesFor(0.04));
    SeededRandom random(1, "click");
    for (size_t i = 0; i < audio.Frames(); ++i) {
        double t = i / kRate;
        double tick = std::sin(kTwoPi * 2200.0 * t) * std::exp(-t / 0.004);
        double body = 0.35 * std::sin(kTwoPi * 900.0 * t) * std::exp(-t / 0.008);
        double snap = 0.4 * Noise(random) * std::exp(-t / 0.0015);
        audio.At(i, 0) = static_cast<float>(tick + body + snap);
    }
    return Finish(std::move(audio));
}

AudioBuffer EffectSynth::Splash() {
    AudioBuffer audio(1, AudioBuffer::FramesFor(0.4));
    SeededRandom random(2, "splash");
    BandPass swish(2.5);
    double thumpPhase = 0.0;
    for (size_t i = 0; i < audio.Frames(); ++i) {
        double t = i / kRate;
        // The swish sweeps from 7 kHz down to 1.8 kHz over a quarter second.
        double centre = 7000.0 * std::pow(1800.0 / 7000.0, std::min(t / 0.25, 1.0));
        double attack = std::min(t / 0.008, 1.0);
        double slash = 1.4 * swish.Process(Noise(random), centre) * attack * std::exp(-t / 0.07);
        double ping = (0.5 * std::sin(kTwoPi * 1568.0 * t) + 0.3 * std::sin(kTwoPi * 2349.0 * t) +
                       0.2 * std::sin(kTwoPi * 3136.0 * t)) *
                      std::exp(-t / 0.09);
        // With a moving pitch the phase must be summed step by step; multiplying the current
        // frequency by t would bend the pitch further. The frequency falls from 180 Hz towards 70
        // Hz and passes about 110 Hz at 0.02 s.
        thumpPhase += kTwoPi * (70.0 + 110.0 * std::exp(-t / 0.02)) / kRate;
        double thump = 0.6 * std::sin(thumpPhase) * std::exp(-t / 0.03);
        audio.At(i, 0) = static_cast<float>(slash + 0.6 * ping + thump);
    }
    return Finish(std::move(audio));
}

AudioBuffer EffectSynth::Death() {
    const double seconds = 1.0;
    AudioBuffer audio(1, AudioBuffer::FramesFor(seconds));
    SeededRandom random(3, "death");
    double phase = 0.0;
    double lowNoise = 0.0;
    for (size_t i = 0; i < audio.Frames(); ++i) {
        double t = i / kRate;
        // Three octaves per second down from 440 Hz, with a wobble.
        double hz = 440.0 * std::pow(2.0, -3.0 * t) * (1.0 + 0.03 * std::sin(kTwoPi * 7.0 * t));
        phase += kTwoPi * hz / kRate;
        double buzz = 0.0;
        // Odd harmonics at 1/n strength approximate a square wave.
        for (int harmonic = 1; harmonic <= 7; harmonic += 2) buzz += std::sin(harmonic * phase) / harmonic;
        // Full level until 0.6 s, then a straight line to zero: 0.5 at 0.8 s.
        double fade = t < 0.6 ? 1.0 : std::max(0.0, (seconds - t) / (seconds - 0.6));
        // A one-pole low-pass: moving 8% of the way to each new noise value dulls the hiss.
        lowNoise += 0.08 * (Noise(random) - lowNoise);
        double crunch = 2.5 * lowNoise * std::exp(-t / 0.06);
        audio.At(i, 0) = static_cast<float>(0.8 * buzz * fade + crunch);
    }
    return Finish(std::move(audio));
}

AudioBuffer EffectSynth::CountdownBeep(bool go) {
    const double seconds = go ? 0.45 : 0.16;
    const double hz = go ? kGoHz : kBeepHz;
    AudioBuffer audio(1, AudioBuffer::FramesFor(seconds));
    for (size_t i = 0; i < audio.Frames(); ++i) {
        double t = i / kRate;
        double attack = std::min(t / 0.003, 1.0);
        // Reaches 1 while more than the release time is left: the short beep starts falling at
        // 0.11 s, the "go" at 0.25 s.
        double release = std::min((seconds - t) / (go ? 0.2 : 0.05), 1.0);
        double tone = std::sin(kTwoPi * hz * t) + 0.25 * std::sin(kTwoPi * 2.0 * hz * t);
        if (go) tone += 0.3 * std::sin(kTwoPi * 1.5 * hz * t); // a bright fifth on top
        audio.At(i, 0) = static_cast<float>(tone * attack * std::max(release, 0.0));
    }
    return Finish(std::move(audio));
}

} // namespace content
