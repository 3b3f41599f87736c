/*
 * Encodes a whole AudioBuffer into WAV bytes in memory, then puts them on disk in one write. The
 * normal route goes through a temporary path that is committed only after the write succeeds.
 */
#include "tools/content/WavWriter.h"

#include "engine/audio/WavWriter.h"
#include "engine/core/Log.h"
#include "tools/content/FileOutput.h"

#include <cstddef>
#include <fstream>
#include <vector>

namespace content {

bool WavWriter::WriteDirect(const AudioBuffer& audio, const std::filesystem::path& path) {
    if (!FileOutput::MakeParent(path)) return false;
    const std::vector<std::byte> bytes =
        engine::WavWriter::Encode(audio.Samples(), AudioBuffer::kSampleRate, audio.Channels());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // A failed open leaves the stream in a failed state too, so this test also reports that.
    if (!out) engine::Log::Error("content: cannot write {}", path.string());
    return static_cast<bool>(out);
}

bool WavWriter::Write(const AudioBuffer& audio, const std::filesystem::path& path) {
    return WriteDirect(audio, FileOutput::Temporary(path)) && FileOutput::Commit(path);
}

} // namespace content
