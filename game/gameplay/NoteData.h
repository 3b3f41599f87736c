#pragma once
// One note of a level's timeline, built from a chart entry when the level starts. `time` is
// in seconds of music time (the clock of the note scheduler, SoundManager.MusicTime).

#include <cstdint>

namespace game {

struct NoteData {
    float time = 0.0f;      // seconds from the start of the music at which the arrow reaches the hero
    int32_t type = 0;       // lane 0 to 3; any other value keeps its place and never becomes an arrow
    float pressTime = 0.0f; // element 2 of the chart entry, unchanged and unused by the level
    bool mustHit = false;   // true: the player's note; false: the opponent's

    friend bool operator==(const NoteData&, const NoteData&) = default;
};

} // namespace game
