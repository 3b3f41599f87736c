/*
 * Holds and measures rendered sound as one flat run of interleaved samples. Times become frames
 * through FramesFor, and frames become sample indexes by multiplying by the channel count.
 */
#include "tools/content/AudioBuffer.h"

#include "engine/core/Assert.h"

#include <algorithm>
#include <cmath>

namespace content {

AudioBuffer::AudioBuffer(int channels, size_t frames) : channels_(channels), samples_(frames * channels, 0.0f) {
    BR_ASSERT(channels == 1 || channels == 2, "audio buffers are mono or stereo");
}

size_t AudioBuffer::FramesFor(double seconds) { return static_cast<size_t>(std::llround(seconds * kSampleRate)); }

float AudioBuffer::Peak() const {
    float peak = 0.0f;
    const float* samples = samples_.data();
    for (size_t i = 0, n = samples_.size(); i < n; ++i) peak = std::max(peak, std::abs(samples[i]));
    return peak;
}

void AudioBuffer::Normalize(float peak) {
    float current = Peak();
    // Silence has no peak to scale from, and dividing by it would fail.
    if (current <= 0.0f) return;
    float gain = peak / current;
    float* samples = samples_.data();
    for (size_t i = 0, n = samples_.size(); i < n; ++i) samples[i] *= gain;
}

double AudioBuffer::Rms(double fromSeconds, double toSeconds) const {
    // Both ends are cut to the buffer, and an empty range gives 0. All channels share one mean.
    size_t from = std::min(FramesFor(fromSeconds), Frames()) * channels_;
    size_t to = std::min(FramesFor(toSeconds), Frames()) * channels_;
    if (to <= from) return 0.0;
    double sum = 0.0;
    for (size_t i = from; i < to; ++i) sum += static_cast<double>(samples_[i]) * samples_[i];
    return std::sqrt(sum / static_cast<double>(to - from));
}

void AudioBuffer::FoldTail(size_t loopFrames) {
    BR_ASSERT(loopFrames > 0 && loopFrames <= Frames(), "loop longer than the audio");
    const size_t loopSamples = loopFrames * channels_;
    // The modulo wraps a tail longer than the loop: with 100 loop samples, sample 250 lands on 50.
    // Whole frames keep each channel in place.
    for (size_t i = loopSamples; i < samples_.size(); ++i) samples_[(i - loopSamples) % loopSamples] += samples_[i];
    samples_.resize(loopSamples);
}

} // namespace content
