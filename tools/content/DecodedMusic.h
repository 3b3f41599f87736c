#pragma once
// A built piece of music as the game hears it: the file decoded by the game's own decoder
// (engine::ClipDecoder, SDL_mixer's music path), both channels kept. Used to check what the
// encoder made of the mastered audio and to measure the built songs. Main thread only.

#include "tools/content/AudioBuffer.h"

#include <filesystem>
#include <optional>

namespace content {

class DecodedMusic {
public:
    // None, logged, when the file cannot be read or decoded.
    static std::optional<AudioBuffer> Read(const std::filesystem::path& path);
};

} // namespace content
