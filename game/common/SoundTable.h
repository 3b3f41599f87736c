#pragma once
// The game's five sound clips, a data asset among the built-in resources at "Sound Table":
// a JSON object naming the resource of each clip, e.g. {"click": "Sounds/click", ...}.

#include "engine/audio/AudioClip.h"

#include <optional>

namespace game {

struct SoundTable {
    engine::AudioClip click;       // button click effect
    engine::AudioClip bg;          // menu background music
    engine::AudioClip win;         // music of the win screen
    engine::AudioClip soundSplash; // the hero strikes an arrow
    engine::AudioClip soundDeath;  // the hero is hit and the level is lost

    static constexpr const char* ResourcePath = "Sound Table";
    // Clips that cannot be found or decoded are logged and stay empty (silent).
    static SoundTable Load();
};

} // namespace game
