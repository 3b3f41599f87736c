/*
 * Encodes audio in memory as a 44-byte header followed by 16-bit samples, then writes the result
 * in one go. The Put helpers each return the advanced cursor, so the order of the calls is the
 * layout of the file. The usual path goes through a temporary file that is committed once it has
 * been written, while the direct one writes to its target.
 */
#include "tools/content/WavWriter.h"

#include "engine/core/Log.h"
#include "tools/content/FileOutput.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <vector>

namespace content {
namespace {

// Little-endian fields written through a cursor into a buffer sized up front (the sample
// loop runs for millions of samples, also in unoptimised sanitizer builds).
char* PutU32(char* out, std::uint32_t value) {
    // Lowest byte first: 44100 is 0xAC44 and becomes 44 AC 00 00.
    for (int i = 0; i < 4; ++i) *out++ = static_cast<char>((value >> (8 * i)) & 0xFF);
    return out;
}

char* PutU16(char* out, std::uint16_t value) {
    *out++ = static_cast<char>(value & 0xFF);
    *out++ = static_cast<char>(value >> 8);
    return out;
}

// Copies exactly four characters and no terminator, so "fmt " needs its trailing space.
char* PutTag(char* out, const char* tag) {
    for (int i = 0; i < 4; ++i) *out++ = tag[i];
    return out;
}

std::vector<char> Encode(const AudioBuffer& audio) {
    const auto channels = static_cast<std::uint16_t>(audio.Channels());
    const size_t count = audio.Samples().size();
    // The count already covers all channels, so two bytes per sample is the whole payload.
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(count * 2);
    std::vector<char> bytes(44 + dataBytes);
    char* out = bytes.data();
    out = PutTag(out, "RIFF");
    // The RIFF size leaves out the tag and the size field itself: 44 - 8 = 36, plus the data.
    out = PutU32(out, 36 + dataBytes);
    out = PutTag(out, "WAVE");
    out = PutTag(out, "fmt ");
    out = PutU32(out, 16);
    out = PutU16(out, 1); // PCM
    out = PutU16(out, channels);
    out = PutU32(out, AudioBuffer::kSampleRate);
    // Bytes per second, 44100 * 2 * 2 = 176400 for stereo.
    out = PutU32(out, AudioBuffer::kSampleRate * channels * 2);
    out = PutU16(out, static_cast<std::uint16_t>(channels * 2));
    out = PutU16(out, 16);
    out = PutTag(out, "data");
    out = PutU32(out, dataBytes);
    const float* samples = audio.Samples().data();
    for (size_t i = 0; i < count; ++i) {
        // Scaling by 32767 keeps both ends symmetric: 1.0 gives 32767, -1.0 gives -32767, and 0.5
        // gives 16383.5, rounded to 16384.
        long value = std::lround(std::clamp(samples[i], -1.0f, 1.0f) * 32767.0f);
        // Going through int16_t keeps the two's complement bits, so -1 is stored as FF FF.
        out = PutU16(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(value)));
    }
    return bytes;
}

} // namespace

bool WavWriter::WriteDirect(const AudioBuffer& audio, const std::filesystem::path& path) {
    if (!FileOutput::MakeParent(path)) return false;
    std::vector<char> bytes = Encode(audio);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // A failed open leaves the stream in a failed state that write keeps, so opening needs no
    // check of its own.
    if (!out) engine::Log::Error("content: cannot write {}", path.string());
    return static_cast<bool>(out);
}

bool WavWriter::Write(const AudioBuffer& audio, const std::filesystem::path& path) {
    return WriteDirect(audio, FileOutput::Temporary(path)) && FileOutput::Commit(path);
}

} // namespace content
