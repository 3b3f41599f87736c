#pragma once
// Asks SDL_mixer's decoders for the length of an encoded clip (MP3, OGG, WAV), for every
// backend: the null backend's clips have the same lengths as the device's. It also decodes a
// whole clip to samples, so tools and tests hear a song exactly as the game plays it (the
// same decoder, the same handling of an encoder's leading delay).
//
// SDL_mixer loads music only while a mixer is open. When SdlMixerBackend has one open, it
// is used as it is. Otherwise a mixer is opened on SDL's "dummy" driver for the one call
// (no sound card needed, no sound made; about 10 ms, most of it waiting for the dummy
// driver's thread to end) and closed again, leaving SDL's audio driver as it was found, so
// a device opened later is not affected. Main thread only (SDL_mixer's state is global).

#include <cstddef>
#include <span>
#include <string>
#include <vector>

namespace engine {

class ClipDecoder {
public:
    struct Measured {
        double length = 0.0; // seconds
        std::string error;   // why it could not be decoded; empty on success
    };

    static Measured MeasureLength(std::span<const std::byte> bytes);

    struct Decoded {
        std::vector<float> samples; // -1..1, interleaved when there are two channels
        int sampleRate = 0;         // sample frames per second
        int channels = 1;           // 1: the two channels averaged; 2: left, right
        std::string error;          // why it could not be decoded; empty on success
    };

    // Plays the clip through SDL_mixer's music path on a private mixer at full speed and keeps
    // what it played, from the music's first sample. Needs the mixer to itself: fails while a
    // backend has one open. Main thread only; blocks until the clip has played (about 200×
    // faster than real time).
    static Decoded DecodeMono(std::span<const std::byte> bytes);
    // The same, keeping both channels (loudness is measured over the channels, not their mix).
    static Decoded DecodeStereo(std::span<const std::byte> bytes);

private:
    static Decoded Decode(std::span<const std::byte> bytes, int channels);
};

} // namespace engine
