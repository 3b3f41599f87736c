/*
 * Builds a whole WAV file in a byte vector: a 44-byte header, then the samples in little-endian
 * order. Tone generates samples and passes them to Encode, which writes the header fields in the
 * fixed order that readers expect.
 */
#include "engine/audio/WavWriter.h"

#include "engine/core/Assert.h"

#include <cmath>
#include <numbers>

namespace engine {

namespace {

// Writes the lowest byte first, whatever the machine's own byte order: 44100 (0xAC44) in 4 bytes
// becomes 44 AC 00 00.
void PutLittleEndian(std::vector<std::byte>& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out.push_back(static_cast<std::byte>((value >> (8 * i)) & 0xFFu));
    }
}

// The array type accepts only four-character literals, checked at compile time; the terminating
// zero is not written.
void PutTag(std::vector<std::byte>& out, const char (&tag)[5]) {
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<std::byte>(tag[i]));
    }
}

} // namespace

std::vector<std::byte> WavWriter::Encode(std::span<const std::int16_t> samples, int sampleRate, int channels) {
    BR_ASSERT(sampleRate > 0 && channels > 0, "a WAV file needs a sample rate and at least one channel");
    BR_ASSERT(samples.size() % static_cast<std::size_t>(channels) == 0, "samples are whole frames");
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * sizeof(std::int16_t));
    const auto frameBytes = static_cast<std::uint32_t>(channels * 2);

    std::vector<std::byte> out;
    out.reserve(44 + dataBytes);
    PutTag(out, "RIFF");
    // The RIFF size leaves out the tag and the size field itself, 8 bytes. Four mono samples make
    // 8 data bytes, so this is 44 in a file of 52.
    PutLittleEndian(out, 36 + dataBytes, 4);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    PutLittleEndian(out, 16, 4);  // size of the format chunk
    PutLittleEndian(out, 1, 2);   // PCM
    PutLittleEndian(out, static_cast<std::uint32_t>(channels), 2);
    PutLittleEndian(out, static_cast<std::uint32_t>(sampleRate), 4);
    PutLittleEndian(out, static_cast<std::uint32_t>(sampleRate) * frameBytes, 4);  // bytes per second
    PutLittleEndian(out, frameBytes, 2);
    PutLittleEndian(out, 16, 2);  // bits per sample
    PutTag(out, "data");
    PutLittleEndian(out, dataBytes, 4);
    for (const std::int16_t sample : samples) {
        PutLittleEndian(out, static_cast<std::uint16_t>(sample), 2);
    }
    return out;
}

std::vector<std::byte> WavWriter::Tone(double seconds, int sampleRate, int channels, double frequency, double amplitude) {
    const auto frames = static_cast<std::size_t>(std::llround(seconds * sampleRate));
    std::vector<std::int16_t> samples;
    samples.reserve(frames * static_cast<std::size_t>(channels));
    for (std::size_t frame = 0; frame < frames; ++frame) {
        const double phase = 2.0 * std::numbers::pi * frequency * static_cast<double>(frame) / sampleRate;
        // At amplitude 0.25 the peak is 8192. An amplitude above 1 would not fit in 16 bits.
        const auto value = static_cast<std::int16_t>(std::lround(amplitude * 32767.0 * std::sin(phase)));
        // Each channel gets the same value, which completes one interleaved frame.
        samples.insert(samples.end(), static_cast<std::size_t>(channels), value);
    }
    return Encode(samples, sampleRate, channels);
}

} // namespace engine
