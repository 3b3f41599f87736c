#pragma once
// Turns a parsed chart into a level's note timeline and adjusts note owners. Called by
// ArrowManager when a level starts, before the music plays, and by beatroad-tool; no clock,
// no engine state. Times are seconds of music time.

#include "game/gameplay/ChartItems.h"
#include "game/gameplay/NoteData.h"

#include <vector>

namespace game {

class NoteTimeline {
public:
    // One NoteData per note entry, sections in order and entries in order within each:
    // time = element 0 / 1000 (milliseconds to seconds, single precision), type = element 1
    // truncated toward zero (a value beyond the 32-bit range, or not a number, gives
    // INT32_MIN, a type that never becomes an arrow), pressTime = element 2, mustHit = the
    // section's mustHitSection. Then sorted ascending by time with a stable sort, so notes of
    // equal time keep chart order. Every entry must hold at least three numbers, as
    // ChartParser guarantees.
    static std::vector<NoteData> Build(const RootJsonItem& chart);

    // With n notes, note i becomes a player note when (i + 1) / n (float division) is strictly
    // less than `percent` (a fraction, 0 to 1). No note is turned into an opponent note.
    static void ReverseEnemyHit(std::vector<NoteData>& notes, float percent);
};

} // namespace game
