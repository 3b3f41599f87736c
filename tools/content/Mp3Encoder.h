#pragma once
// MP3 encoding with the lame command-line encoder (CBR, 128 kbit/s unless told otherwise; the
// channels of the audio: stereo music, mono preview clips): the audio is
// written to a scratch WAV beside the output, lame encodes it to a temporary file, which is
// renamed into place. lame writes a gapless header, so players that honour it (mpg123 in
// SDL_mixer) start the music on its first sample and loops stay seamless.

#include "tools/content/AudioBuffer.h"

#include <filesystem>
#include <string>

namespace content {

class Mp3Encoder {
public:
    explicit Mp3Encoder(std::string lamePath, int kbps = 128);

    bool Encode(const AudioBuffer& audio, const std::filesystem::path& path) const;

private:
    std::string lamePath_;
    int kbps_;
};

} // namespace content
