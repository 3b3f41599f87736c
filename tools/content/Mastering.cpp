#include "tools/content/Mastering.h"

#include "tools/content/LoudnessMeter.h"
#include "tools/content/TruePeak.h"

#include <algorithm>
#include <cmath>
#include <deque>

namespace content {
namespace {

constexpr int kPasses = 6;
constexpr double kToleranceLu = 0.05;

void Scale(AudioBuffer& audio, double gain) {
    for (float& sample : audio.Samples()) sample = static_cast<float>(sample * gain);
}

// Sliding minimum over [i - radius, i + radius].
std::vector<double> MinimumAround(const std::vector<double>& values, size_t radius) {
    std::vector<double> out(values.size());
    std::deque<size_t> window; // indices of increasing values
    size_t next = 0;
    for (size_t i = 0; i < values.size(); ++i) {
        for (; next < values.size() && next <= i + radius; ++next) {
            while (!window.empty() && values[window.back()] >= values[next]) window.pop_back();
            window.push_back(next);
        }
        while (window.front() + radius < i) window.pop_front();
        out[i] = values[window.front()];
    }
    return out;
}

// Moving average over [i - radius, i + radius] (shorter at the ends).
std::vector<double> AverageAround(const std::vector<double>& values, size_t radius) {
    std::vector<double> sums(values.size() + 1, 0.0);
    for (size_t i = 0; i < values.size(); ++i) sums[i + 1] = sums[i] + values[i];
    std::vector<double> out(values.size());
    for (size_t i = 0; i < values.size(); ++i) {
        const size_t from = i >= radius ? i - radius : 0;
        const size_t to = std::min(values.size(), i + radius + 1);
        out[i] = (sums[to] - sums[from]) / static_cast<double>(to - from);
    }
    return out;
}

} // namespace

double Mastering::Limit(AudioBuffer& audio, double ceiling) {
    const std::vector<float> peaks = TruePeak::PerFrame(audio);
    std::vector<double> needed(peaks.size());
    for (size_t frame = 0; frame < peaks.size(); ++frame)
        needed[frame] = peaks[frame] > ceiling ? ceiling / peaks[frame] : 1.0;
    // Every frame within the look-ahead of a peak is at most the peak's gain, so the average
    // over half the look-ahead below is too: the gain is fully down when the peak passes.
    const size_t lookAhead = AudioBuffer::FramesFor(kLookAheadSeconds);
    std::vector<double> gain = MinimumAround(needed, lookAhead);
    const double release = 1.0 - std::exp(-1.0 / (kReleaseSeconds * AudioBuffer::kSampleRate));
    for (size_t frame = 1; frame < gain.size(); ++frame)
        gain[frame] = std::min(gain[frame], gain[frame - 1] + (1.0 - gain[frame - 1]) * release);
    gain = AverageAround(gain, lookAhead / 2);
    double deepest = 1.0;
    for (size_t frame = 0; frame < gain.size(); ++frame) {
        deepest = std::min(deepest, gain[frame]);
        for (int channel = 0; channel < audio.Channels(); ++channel)
            audio.At(frame, channel) = static_cast<float>(audio.At(frame, channel) * gain[frame]);
    }
    return 20.0 * std::log10(deepest);
}

Mastering::Result Mastering::Master(AudioBuffer& audio, double targetLufs, double ceilingDbtp) {
    const double ceiling = std::pow(10.0, ceilingDbtp / 20.0);
    const double unmastered = LoudnessMeter(audio).Integrated();
    if (unmastered <= LoudnessMeter::kSilence) return {LoudnessMeter::kSilence, TruePeak::kSilence, 0.0};
    // Limiting takes a little loudness away: each pass starts again from the unmastered audio
    // with the gain corrected by what the last pass missed.
    const AudioBuffer source = audio;
    double gainDb = targetLufs - unmastered;
    Result result;
    for (int pass = 0; pass < kPasses; ++pass) {
        audio = source;
        Scale(audio, std::pow(10.0, gainDb / 20.0));
        result.deepestReduction = Limit(audio, ceiling);
        result.lufs = LoudnessMeter(audio).Integrated();
        if (std::abs(result.lufs - targetLufs) <= kToleranceLu) break;
        gainDb += targetLufs - result.lufs;
    }
    result.truePeak = TruePeak::Decibels(audio);
    return result;
}

} // namespace content
