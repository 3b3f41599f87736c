#include "game/gameplay/LevelResult.h"

#include <fmt/format.h>

namespace game {

PopupArgs LevelResult::WithLead(const PopupArg& lead) const { return {lead, score, struck, total, best, newBest}; }

LevelResult LevelResult::FromArgs(const PopupArgs& args) {
    return {args.Get<int>(1), args.Get<int>(2), args.Get<int>(3), args.Get<int>(4), args.Get<bool>(5)};
}

std::string LevelResult::Summary() const { return fmt::format("Score {}   Notes {}/{}", score, struck, total); }

std::string LevelResult::Best() const { return newBest ? fmt::format("New best! {}", best) : fmt::format("Best {}", best); }

} // namespace game
