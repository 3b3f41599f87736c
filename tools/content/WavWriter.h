#pragma once
// Writes an AudioBuffer as a 16-bit PCM WAV file (44.1 kHz, its own channel count). Samples
// beyond -1..1 are clipped.

#include "tools/content/AudioBuffer.h"

#include <filesystem>

namespace content {

class WavWriter {
public:
    static bool Write(const AudioBuffer& audio, const std::filesystem::path& path);
    // Writes straight to `path` without the temporary-then-rename step (for scratch files).
    static bool WriteDirect(const AudioBuffer& audio, const std::filesystem::path& path);
};

} // namespace content
