#pragma once
// Rendered audio in memory: interleaved float samples (nominally -1..1) at 44.1 kHz, mono or
// stereo. Written out by WavWriter and Mp3Encoder.

#include <cstddef>
#include <vector>

namespace content {

class AudioBuffer {
public:
    static constexpr int kSampleRate = 44100;

    AudioBuffer(int channels, size_t frames);

    int Channels() const { return channels_; }
    size_t Frames() const { return samples_.size() / static_cast<size_t>(channels_); }
    double Seconds() const { return static_cast<double>(Frames()) / kSampleRate; }
    static size_t FramesFor(double seconds);

    std::vector<float>& Samples() { return samples_; }
    const std::vector<float>& Samples() const { return samples_; }
    float& At(size_t frame, int channel) { return samples_[frame * channels_ + channel]; }
    float At(size_t frame, int channel) const { return samples_[frame * channels_ + channel]; }

    float Peak() const;
    // Scales every sample so the loudest one reaches `peak`; silence stays silent.
    void Normalize(float peak);
    // Takes out what the synthesiser leaves below hearing (the pulse waves of chip sounds sit
    // off centre): a one-pole high-pass at kDcCutoffHz on each channel, so the waveform swings
    // around zero and the loudness headroom goes to what is heard.
    void RemoveDcOffset();
    static constexpr double kDcCutoffHz = 10.0;
    // Mean of the samples of one channel (its DC offset).
    double Mean(int channel) const;
    // Root mean square level between two times, in seconds.
    double Rms(double fromSeconds, double toSeconds) const;
    // Makes a seamless loop of the first `loopFrames` frames: whatever rings on after the
    // loop's end (reverb, released notes) is mixed into its start, then the rest is cut.
    void FoldTail(size_t loopFrames);

private:
    int channels_;
    std::vector<float> samples_;
};

} // namespace content
