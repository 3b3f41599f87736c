#pragma once
// Reads a song chart text (JSON) into a RootJsonItem. Called once per level before the
// music starts, and by beatroad-tool; no clock, no engine state, callable from any thread.
//
// Only the keys "song", "notes", "sectionNotes", "mustHitSection" and "lengthInStep" are
// read; any other key at any level is ignored. A key is looked up exactly first and then
// without regard to ASCII letter case; among several case variants of a key the first in
// byte order wins, and a key repeated in one object counts with its last value. A missing
// "mustHitSection" reads false, a missing "lengthInStep" 0. Note numbers are read in single
// precision (beyond the float range they become infinities); "lengthInStep" must be a whole
// number in the 32-bit range. A note entry keeps its numbers from index 3 on and skips any
// other value there: the level reads only elements 0 to 2.
//
// A chart that is not JSON, lacks "song", "notes" or a section's "sectionNotes", has a note
// entry of fewer than three numbers or a value of the wrong JSON type is refused with a
// message saying what is wrong and where, e.g. "section 3, note 7: fewer than 3 numbers".
// Section and note numbers in messages are 0-based: they are the array indices in the text
// (song.notes[3].sectionNotes[7]). Text that is not JSON is refused as "not JSON: " and the
// JSON reader's message, with its line and column; a quote of the text in it is cut to 80
// bytes.
//
// Charts are read by a quick scanner (ChartScanner); text it does not take (escapes, bytes
// beyond ASCII in strings, broken JSON) is read again by nlohmann's reader, with the same
// result.

#include "game/gameplay/ChartItems.h"

#include <optional>
#include <string>
#include <string_view>

namespace game {

// Either the parsed chart or the reason it was refused.
struct ChartParseResult {
    std::optional<RootJsonItem> chart;
    std::string error; // empty when `chart` holds a value

    bool Ok() const { return chart.has_value(); }
};

class ChartParser {
public:
    static ChartParseResult Parse(std::string_view text);
};

} // namespace game
