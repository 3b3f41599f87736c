#pragma once
// The game's sound clips by name: the sound table's five ("click", "bg", "win",
// "soundSplash", "soundDeath") and the four count-down sounds ("begin0".."begin2" beeps,
// "begin3" the higher "go"). Effects are synthesised by EffectSynth; "bg" (the menu loop,
// about 24 s) and "win" (the win loop, about 9 s) are rendered with fluidsynth like songs and
// folded into seamless loops; the MP3s are mastered to the songs' loudness (MasteredMusic).
// Written to <generated>/Resources/Sounds/<name>.<wav|mp3>; the
// extension of the output path picks the format.

#include "tools/content/AudioBuffer.h"
#include "tools/content/Mp3Encoder.h"
#include "tools/content/StyleBook.h"
#include "tools/content/SynthRenderer.h"

#include <filesystem>
#include <optional>
#include <string>

namespace content {

class SoundClips {
public:
    // The named clip (the music loops not yet mastered); none (logged) for an unknown name or a
    // failed render.
    static std::optional<AudioBuffer> Make(const std::string& name, const StyleBook& styles, SynthRenderer& synth);
    static bool Write(const std::string& name, const std::filesystem::path& path, const StyleBook& styles,
                      SynthRenderer& synth, const Mp3Encoder& mp3);
};

} // namespace content
