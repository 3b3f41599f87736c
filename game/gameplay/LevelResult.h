#pragma once
// What the result popups tell about the level just played: its score, the player notes struck
// out of the level's player notes, the song's best score and whether this level raised it.
// It travels to a popup after the popup's own first argument (the reward or the share played):
// WithLead(lead) builds those arguments and FromArgs reads them back.

#include "game/common/PopupArgs.h"

#include <string>

namespace game {

struct LevelResult {
    int score = 0;
    int struck = 0; // player notes struck
    int total = 0;  // player notes in the level
    int best = 0;   // the song's best score, this level's included
    bool newBest = false;

    PopupArgs WithLead(const PopupArg& lead) const;
    // Reads what WithLead wrote after its lead argument.
    static LevelResult FromArgs(const PopupArgs& args);

    // "Score 12 · Notes 12/40" on the first line, "Best 30" or "New best!" on the second.
    std::string Summary() const;
    std::string Best() const;
};

} // namespace game
