/*
 * Turns interleaved samples into a complete WAV file held in one byte buffer. Both Encode
 * overloads go through one template, which has StartFile allocate the whole buffer and fill in the
 * header, then writes the converted samples behind it through a moving cursor. Tone synthesises
 * 16-bit samples first and hands them to the same path. No state is kept between calls.
 */
#include "engine/audio/WavWriter.h"

#include "engine/core/Assert.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

namespace {

// 12 bytes of RIFF/WAVE, 24 of format chunk and 8 of data chunk header. It must equal what
// StartFile puts, since the samples start at this offset.
constexpr std::size_t kHeaderBytes = 44;

// Little-endian fields written through a cursor into a buffer sized up front: a song's
// millions of samples are encoded in the sanitizer builds too.
std::byte* PutLittleEndian(std::byte* out, std::uint32_t value, int bytes) {
    // Shifting gives the same byte order on any host: 44100 (0xAC44) in 2 bytes becomes 44 AC.
    for (int i = 0; i < bytes; ++i) *out++ = static_cast<std::byte>((value >> (8 * i)) & 0xFFu);
    return out;
}

// The array size admits only four-character literals; their terminating zero is not written.
std::byte* PutTag(std::byte* out, const char (&tag)[5]) {
    for (int i = 0; i < 4; ++i) *out++ = static_cast<std::byte>(tag[i]);
    return out;
}

// The file for `sampleCount` samples, its header written; the samples go after kHeaderBytes.
std::vector<std::byte> StartFile(std::size_t sampleCount, int sampleRate, int channels) {
    BR_ASSERT(sampleRate > 0 && channels > 0, "a WAV file needs a sample rate and at least one channel");
    BR_ASSERT(sampleCount % static_cast<std::size_t>(channels) == 0, "samples are whole frames");
    const auto dataBytes = static_cast<std::uint32_t>(sampleCount * sizeof(std::int16_t));
    const auto frameBytes = static_cast<std::uint32_t>(channels * 2);

    std::vector<std::byte> file(kHeaderBytes + dataBytes);
    std::byte* out = file.data();
    out = PutTag(out, "RIFF");
    // The RIFF size leaves out its own tag and size field: 44 - 8 = 36, plus the samples.
    out = PutLittleEndian(out, 36 + dataBytes, 4);
    out = PutTag(out, "WAVE");
    out = PutTag(out, "fmt ");
    out = PutLittleEndian(out, 16, 4); // size of the format chunk
    out = PutLittleEndian(out, 1, 2);  // PCM
    out = PutLittleEndian(out, static_cast<std::uint32_t>(channels), 2);
    out = PutLittleEndian(out, static_cast<std::uint32_t>(sampleRate), 4);
    out = PutLittleEndian(out, static_cast<std::uint32_t>(sampleRate) * frameBytes, 4); // bytes per second
    out = PutLittleEndian(out, frameBytes, 2);
    out = PutLittleEndian(out, 16, 2); // bits per sample
    out = PutTag(out, "data");
    PutLittleEndian(out, dataBytes, 4);
    return file;
}

template <typename Sample, typename ToPcm>
std::vector<std::byte> EncodeAll(std::span<const Sample> samples, int sampleRate, int channels, ToPcm toPcm) {
    std::vector<std::byte> file = StartFile(samples.size(), sampleRate, channels);
    std::byte* out = file.data() + kHeaderBytes;
    // Going through uint16_t keeps the two's complement bits, so -2 is stored as FE FF.
    for (const Sample sample : samples) out = PutLittleEndian(out, static_cast<std::uint16_t>(toPcm(sample)), 2);
    return file;
}

} // namespace

std::vector<std::byte> WavWriter::Encode(std::span<const std::int16_t> samples, int sampleRate, int channels) {
    return EncodeAll(samples, sampleRate, channels, [](std::int16_t sample) { return sample; });
}

std::vector<std::byte> WavWriter::Encode(std::span<const float> samples, int sampleRate, int channels) {
    return EncodeAll(samples, sampleRate, channels, [](float sample) {
        // Clamping comes before scaling so the result fits 16 bits. The range is symmetric: -1
        // gives -32767, and 0.5 gives 16383.5, rounded to 16384.
        return static_cast<std::int16_t>(std::lround(std::clamp(sample, -1.0f, 1.0f) * 32767.0f));
    });
}

std::vector<std::byte> WavWriter::Tone(double seconds, int sampleRate, int channels, double frequency,
                                       double amplitude) {
    const auto frames = static_cast<std::size_t>(std::llround(seconds * sampleRate));
    std::vector<std::int16_t> samples;
    samples.reserve(frames * static_cast<std::size_t>(channels));
    for (std::size_t frame = 0; frame < frames; ++frame) {
        // The phase is computed from the frame index, not accumulated, so rounding errors do not
        // add up over a long tone.
        const double phase = 2.0 * std::numbers::pi * frequency * static_cast<double>(frame) / sampleRate;
        const auto value = static_cast<std::int16_t>(std::lround(amplitude * 32767.0 * std::sin(phase)));
        // Each channel gets the same value, which also keeps the whole-frame rule StartFile
        // asserts.
        samples.insert(samples.end(), static_cast<std::size_t>(channels), value);
    }
    return Encode(samples, sampleRate, channels);
}

} // namespace engine
