/*
 * Reads a whole music file into memory, has the engine decode it and repacks the samples as a
 * two-channel AudioBuffer.
 */
#include "tools/content/DecodedMusic.h"

#include "engine/audio/ClipDecoder.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <vector>

namespace content {

using engine::Log;

std::optional<AudioBuffer> DecodedMusic::Read(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::Error("content: cannot read {}", path.string());
        return std::nullopt;
    }
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::byte> data(bytes.size());
    std::transform(bytes.begin(), bytes.end(), data.begin(), [](char c) { return static_cast<std::byte>(c); });
    engine::ClipDecoder::Decoded decoded = engine::ClipDecoder::DecodeStereo(data);
    // Another sample rate is refused, not resampled, because users of the buffer turn seconds into
    // frames with the fixed AudioBuffer::kSampleRate.
    if (!decoded.error.empty() || decoded.sampleRate != AudioBuffer::kSampleRate) {
        Log::Error("content: cannot decode {}: {}", path.string(),
                   decoded.error.empty() ? "not 44.1 kHz" : decoded.error);
        return std::nullopt;
    }
    AudioBuffer audio(2, decoded.samples.size() / 2);
    // The buffer's size sets the copy length: 7 decoded samples would make 3 frames, so 6 are
    // copied and the odd one is dropped.
    std::copy_n(decoded.samples.begin(), audio.Samples().size(), audio.Samples().begin());
    return audio;
}

} // namespace content
