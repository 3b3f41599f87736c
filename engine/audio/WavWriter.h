#pragma once
// Writes 16-bit PCM WAV files in memory: the sound the content tools synthesise, and clips of
// known length for tests and benchmarks. Samples are interleaved by channel; a frame is one
// sample per channel, so a clip of n frames lasts n / sampleRate s.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace engine {

class WavWriter {
public:
    static std::vector<std::byte> Encode(std::span<const std::int16_t> samples, int sampleRate, int channels);
    // Samples of full scale -1..1; beyond it they are clipped.
    static std::vector<std::byte> Encode(std::span<const float> samples, int sampleRate, int channels);

    // A sine tone of round(seconds × sampleRate) frames, amplitude 0..1 of full scale.
    static std::vector<std::byte> Tone(double seconds, int sampleRate, int channels = 1, double frequency = 440.0,
                                       double amplitude = 0.25);
};

} // namespace engine
