#pragma once
// The chart of the first-run tutorial ("Json/tutorial-easy"): slow and obvious. After the
// intro, four phrases of four bars: a player bar of four quarter notes, a rest bar, an opponent
// bar of four quarter notes on the lane the player just struck (so the player learns to step
// aside, with a whole rest bar to do it), and another rest bar; the first phrases use one lane
// per bar, the last one two neighbouring lanes. Then both kinds come in the same bars: two
// mixed bars, a rest between them, of player notes on beats one and three and opponent notes
// on the neighbouring lane on beats two and four (one-beat sections, since a section has one
// owner), and a last player note. The game's first run turns the first half of the notes into
// player notes: with 41 notes those are exactly the first two phrases and the third's player
// bar, so a new player still meets whole opponent bars before the mixed ones.

#include "tools/content/Chart.h"
#include "tools/content/SongTiming.h"

namespace content {

class TutorialChart {
public:
    static Chart Generate(const SongTiming& timing);
};

} // namespace content
