/*
 * Holds rendered sound as one flat run of interleaved samples and measures or reshapes it in
 * place. Levels are read over the raw samples, while the DC filter and the mean step through one
 * channel at a time. Only folding the tail changes the length, and frame counts follow from the
 * sample count.
 */
#include "tools/content/AudioBuffer.h"

#include "engine/core/Assert.h"

#include <algorithm>
#include <cmath>
#include <numbers>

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
    // A silent or empty buffer has peak 0, which would make the gain a division by zero.
    if (current <= 0.0f) return;
    float gain = peak / current;
    float* samples = samples_.data();
    for (size_t i = 0, n = samples_.size(); i < n; ++i) samples[i] *= gain;
}

void AudioBuffer::RemoveDcOffset() {
    // The pole is about 0.9986 at 10 Hz; closer to 1 would lower the cutoff.
    const double pole = std::exp(-2.0 * std::numbers::pi * kDcCutoffHz / kSampleRate);
    for (int channel = 0; channel < channels_; ++channel) {
        double input = 0.0, output = 0.0;
        for (size_t frame = 0, n = Frames(); frame < n; ++frame) {
            float& sample = At(frame, channel);
            output = sample - input + pole * output;
            // The unfiltered sample is kept before the overwrite, since the next step subtracts
            // it.
            input = sample;
            sample = static_cast<float>(output);
        }
    }
}

double AudioBuffer::Mean(int channel) const {
    if (Frames() == 0) return 0.0;
    double sum = 0.0;
    for (size_t frame = 0, n = Frames(); frame < n; ++frame) sum += samples_[frame * channels_ + channel];
    return sum / static_cast<double>(Frames());
}

double AudioBuffer::Rms(double fromSeconds, double toSeconds) const {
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
    // The modulo lets a tail longer than the loop wrap repeatedly. With a stereo loop of 4 frames
    // (8 samples), sample 17 lands on 1, still the right channel.
    for (size_t i = loopSamples; i < samples_.size(); ++i) samples_[(i - loopSamples) % loopSamples] += samples_[i];
    samples_.resize(loopSamples);
}

} // namespace content
