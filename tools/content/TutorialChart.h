#pragma once
// The chart of the first-run tutorial ("Json/tutorial-easy"): slow and obvious. After the
// intro, phrases of four bars repeat: a player bar of four quarter notes on one lane, a rest
// bar, an opponent bar of four quarter notes on the lane the player just struck (so the player
// learns to step aside, with a whole rest bar to do it), and another rest bar. The first
// phrases use one lane per bar, the last ones two neighbouring lanes.

#include "tools/content/Chart.h"
#include "tools/content/SongTiming.h"

namespace content {

class TutorialChart {
public:
    static Chart Generate(const SongTiming& timing);
};

} // namespace content
