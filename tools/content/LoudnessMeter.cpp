/*
 * Filters and squares the audio once, in the constructor, into one power figure per step, so both
 * queries work from those figures and never touch the samples again. Integrated joins neighbouring
 * steps into overlapping blocks and gates them twice, while Span averages steps directly. Averages
 * are taken on linear power, and ToLufs is applied only for the gates and the result.
 */
#include "tools/content/LoudnessMeter.h"

#include <cmath>
#include <numbers>

namespace content {
namespace {

constexpr int kStepsPerBlock = 4;
constexpr double kAbsoluteGate = -70.0;
constexpr double kRelativeGate = -10.0;

// Zero power has no logarithm, so it maps to kSilence, which lies below the absolute gate. A power
// of 0.01 gives -20.691.
double ToLufs(double power) { return power > 0.0 ? -0.691 + 10.0 * std::log10(power) : LoudnessMeter::kSilence; }

// One second-order IIR section (direct form I).
struct Biquad {
    double b0, b1, b2, a1, a2;
    // The delayed samples carry over from call to call, so one instance must see one channel's
    // samples in order.
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    double Run(double x) {
        const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }
};

// The two stages of the K-weighting at any sample rate, from the analogue prototypes of the
// standard's 48 kHz coefficients (shelf +4 dB above ~1.7 kHz, high-pass at ~38 Hz).
Biquad Shelf(double rate) {
    const double f0 = 1681.974450955533, gain = 3.999843853973347, q = 0.7071752369554196;
    // The tangent pre-warps the corner frequency for the bilinear transform, which keeps it at f0
    // whatever the rate.
    const double k = std::tan(std::numbers::pi * f0 / rate);
    const double vh = std::pow(10.0, gain / 20.0);
    const double vb = std::pow(vh, 0.4996667741545416);
    const double a0 = 1.0 + k / q + k * k;
    return {(vh + vb * k / q + k * k) / a0, 2.0 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0,
            2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0};
}

Biquad HighPass(double rate) {
    const double f0 = 38.13547087602444, q = 0.5003270373238773;
    const double k = std::tan(std::numbers::pi * f0 / rate);
    const double a0 = 1.0 + k / q + k * k;
    // The numerator sums to zero, so a constant offset in the audio adds nothing once the filter
    // has settled.
    return {1.0, -2.0, 1.0, 2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0};
}

} // namespace

LoudnessMeter::LoudnessMeter(const AudioBuffer& audio) {
    const size_t stepFrames = AudioBuffer::FramesFor(kStepSeconds);
    const size_t frames = audio.Frames();
    // Only whole steps count: with steps of 4410 frames, 10000 frames give 2 steps and the last
    // 1180 are ignored.
    stepPower_.assign(frames / stepFrames, 0.0);
    for (int channel = 0; channel < audio.Channels(); ++channel) {
        Biquad shelf = Shelf(AudioBuffer::kSampleRate);
        Biquad highPass = HighPass(AudioBuffer::kSampleRate);
        const float* samples = audio.Samples().data();
        for (size_t frame = 0; frame < stepPower_.size() * stepFrames; ++frame) {
            const double weighted = highPass.Run(shelf.Run(samples[frame * audio.Channels() + channel]));
            // Channels add up rather than average, so the same signal on two channels reads about
            // 3 LU louder than on one.
            stepPower_[frame / stepFrames] += weighted * weighted / static_cast<double>(stepFrames);
        }
    }
}

double LoudnessMeter::Integrated() const {
    std::vector<double> blocks;
    // Blocks advance by one step: 10 steps give 7 blocks, and fewer than 4 give none, which ends
    // as kSilence.
    for (size_t step = 0; step + kStepsPerBlock <= stepPower_.size(); ++step) {
        double power = 0.0;
        for (int i = 0; i < kStepsPerBlock; ++i) power += stepPower_[step + i] / kStepsPerBlock;
        blocks.push_back(power);
    }
    auto meanAbove = [&](double gate) {
        double sum = 0.0;
        int count = 0;
        for (double power : blocks) {
            if (ToLufs(power) <= gate) continue;
            sum += power;
            ++count;
        }
        return count > 0 ? sum / count : 0.0;
    };
    const double ungated = meanAbove(kAbsoluteGate);
    if (ungated <= 0.0) return kSilence;
    // A first mean of -14 LUFS puts the second gate at -24; a mean of -65 would put it at -75, so
    // the maximum holds it at -70.
    return ToLufs(meanAbove(std::max(kAbsoluteGate, ToLufs(ungated) + kRelativeGate)));
}

double LoudnessMeter::Span(double fromSeconds, double toSeconds) const {
    double sum = 0.0;
    int count = 0;
    for (size_t step = 0; step < stepPower_.size(); ++step) {
        // Judging a step by its middle gives adjoining spans no step in common: step 20, centred
        // on 2.05 s, belongs to 2-4 s and not to 0-2 s.
        const double middle = (static_cast<double>(step) + 0.5) * kStepSeconds;
        if (middle < fromSeconds || middle >= toSeconds) continue;
        sum += stepPower_[step];
        ++count;
    }
    return count > 0 ? ToLufs(sum / count) : kSilence;
}

} // namespace content
