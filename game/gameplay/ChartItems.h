#pragma once
// A parsed song chart, in the same shape as the chart text (see ChartParser):
//   { "song": { "notes": [ { "sectionNotes": [[ms, type, pressTime], ...],
//                            "mustHitSection": bool, "lengthInStep": int }, ... ] } }
// Plain data, read once when a level starts, before the music plays. Values are kept as
// read: note times are still milliseconds of music time, types are not yet truncated.

#include <cstdint>
#include <vector>

namespace game {

// One section of the chart; every note of a section has the same owner.
struct NoteSong {
    // Note entries, each at least three numbers in single precision: element 0 the time in
    // milliseconds from the start of the music, element 1 the note type (lane 0 to 3),
    // element 2 the press time (kept, unused by the level); later elements are ignored.
    std::vector<std::vector<float>> sectionNotes;
    bool mustHitSection = false; // true: the player's notes; false: the opponent's
    int32_t lengthInStep = 0;    // kept; not used by the level
};

struct SongJsonItem {
    std::vector<NoteSong> notes; // the sections, in chart order
};

struct RootJsonItem {
    SongJsonItem song;
};

} // namespace game
