#pragma once
// Offline General MIDI rendering with libfluidsynth: a Score becomes 44.1 kHz stereo audio.
// No audio driver is opened; the synthesizer is driven sample-exactly between note events
// (fluidsynth applies events at its 64-sample block boundaries, 1.5 ms). Each Render starts a
// fresh synthesizer so no reverb or held note leaks from one piece into the next.

#include "tools/content/AudioBuffer.h"
#include "tools/content/Score.h"

#include <optional>
#include <string>

namespace content {

class SynthRenderer {
public:
    explicit SynthRenderer(std::string soundfontPath);
    ~SynthRenderer();
    SynthRenderer(const SynthRenderer&) = delete;
    SynthRenderer& operator=(const SynthRenderer&) = delete;

    // The whole score, `score.lengthSeconds` long, not yet normalised; none (with a logged
    // reason) when the soundfont or one of the score's instruments cannot be loaded.
    std::optional<AudioBuffer> Render(const Score& score);

private:
    std::string soundfontPath_;
};

} // namespace content
