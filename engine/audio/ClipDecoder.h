#pragma once
// Asks SDL_mixer's decoders for the length of an encoded clip (MP3, OGG, WAV), for every
// backend: the null backend's clips have the same lengths as the device's.
//
// SDL_mixer loads music only while a mixer is open. When SdlMixerBackend has one open, it
// is used as it is. Otherwise a mixer is opened on SDL's "dummy" driver for the one call
// (no sound card needed, no sound made; about 10 ms, most of it waiting for the dummy
// driver's thread to end) and closed again, leaving SDL's audio driver as it was found, so
// a device opened later is not affected. Main thread only (SDL_mixer's state is global).

#include <cstddef>
#include <span>
#include <string>

namespace engine {

class ClipDecoder {
public:
    struct Measured {
        double length = 0.0;  // seconds
        std::string error;    // why it could not be decoded; empty on success
    };

    static Measured MeasureLength(std::span<const std::byte> bytes);
};

} // namespace engine
