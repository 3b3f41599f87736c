/*
 * Packs a level's result behind a popup's own first argument, unpacks it again, and words it
 * through the string table.
 */
#include "game/gameplay/LevelResult.h"

#include "game/common/Strings.h"

namespace game {

PopupArgs LevelResult::WithLead(const PopupArg& lead) const { return {lead, score, struck, total, best, newBest}; }

// Index 0 is the lead, so the fields start at 1, in WithLead's order; change both together.
LevelResult LevelResult::FromArgs(const PopupArgs& args) {
    return {args.Get<int>(1), args.Get<int>(2), args.Get<int>(3), args.Get<int>(4), args.Get<bool>(5)};
}

std::string LevelResult::Summary() const { return Strings::Format("level.summary", score, struck, total); }

std::string LevelResult::Best() const { return Strings::Format(newBest ? "level.newBest" : "level.best", best); }

} // namespace game
