#include "tools/content/TruePeak.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace content {
namespace {

// Taps of each interpolation phase: 12 input samples around the point, as BS.1770 Annex 2.
constexpr int kTapsPerPhase = 12;
constexpr int kTaps = kTapsPerPhase * TruePeak::kOversampling;

using Phases = std::array<std::array<double, kTapsPerPhase>, TruePeak::kOversampling>;

// A 4x interpolating low-pass (cut-off at the input's Nyquist frequency) split into its four
// phases; phase p gives the value p/4 of a frame after the newest tap's frame minus the delay.
// Each phase sums to 1, so a constant passes unchanged.
const Phases& Filter() {
    static const Phases phases = [] {
        Phases out{};
        const double centre = (kTaps - 1) / 2.0;
        for (int phase = 0; phase < TruePeak::kOversampling; ++phase) {
            double sum = 0.0;
            for (int tap = 0; tap < kTapsPerPhase; ++tap) {
                const int i = tap * TruePeak::kOversampling + phase;
                const double x = (i - centre) / TruePeak::kOversampling;
                const double sinc = std::abs(x) < 1e-12 ? 1.0 : std::sin(std::numbers::pi * x) / (std::numbers::pi * x);
                // Blackman window over the whole filter.
                const double w = 0.42 - 0.5 * std::cos(2 * std::numbers::pi * (i + 0.5) / kTaps) +
                                 0.08 * std::cos(4 * std::numbers::pi * (i + 0.5) / kTaps);
                out[static_cast<size_t>(phase)][static_cast<size_t>(tap)] = sinc * w;
                sum += sinc * w;
            }
            for (double& tap : out[static_cast<size_t>(phase)]) tap /= sum;
        }
        return out;
    }();
    return phases;
}

} // namespace

std::vector<float> TruePeak::PerFrame(const AudioBuffer& audio) {
    const size_t frames = audio.Frames();
    const int channels = audio.Channels();
    const std::vector<float>& samples = audio.Samples();
    const Phases& phases = Filter();
    // The interpolated point of phase p computed at input frame n lies at frame
    // n - 5.875 + p / 4 (the filter's centre lags its newest tap by half its length): between
    // frames n - 6 and n - 5, and counts for the later one.
    constexpr int kDelay = kTapsPerPhase / 2 - 1;
    std::vector<float> peaks(frames, 0.0f);
    for (int channel = 0; channel < channels; ++channel) {
        auto sample = [&](long frame) -> double {
            if (frame < 0 || frame >= static_cast<long>(frames)) return 0.0;
            return samples[static_cast<size_t>(frame) * static_cast<size_t>(channels) + static_cast<size_t>(channel)];
        };
        for (long n = 0; n < static_cast<long>(frames) + kDelay; ++n) {
            for (int phase = 0; phase < kOversampling; ++phase) {
                double value = 0.0;
                const std::array<double, kTapsPerPhase>& taps = phases[static_cast<size_t>(phase)];
                for (int tap = 0; tap < kTapsPerPhase; ++tap) value += taps[static_cast<size_t>(tap)] * sample(n - tap);
                const long at = n - kDelay;
                if (at < 0 || at >= static_cast<long>(frames)) continue;
                float& peak = peaks[static_cast<size_t>(at)];
                peak = std::max(peak, static_cast<float>(std::abs(value)));
            }
        }
        // The samples themselves are points of the waveform too.
        for (size_t frame = 0; frame < frames; ++frame)
            peaks[frame] = std::max(
                peaks[frame], std::abs(samples[frame * static_cast<size_t>(channels) + static_cast<size_t>(channel)]));
    }
    return peaks;
}

double TruePeak::Decibels(const AudioBuffer& audio) {
    const std::vector<float> peaks = PerFrame(audio);
    const float peak = peaks.empty() ? 0.0f : *std::max_element(peaks.begin(), peaks.end());
    return peak > 0.0f ? 20.0 * std::log10(peak) : kSilence;
}

} // namespace content
