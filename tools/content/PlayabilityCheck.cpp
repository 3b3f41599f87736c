/*
 * Verifies a chart in two ways: direct rules on note times and lanes, then a search over every
 * position the hero could hold. Check runs the rule passes first and adds their findings to one
 * list, then calls FirstTrap for survival and, if that succeeds, for striking all player notes.
 * The timeline must be sorted by time, because the passes take its ends as the earliest and latest
 * note and measure gaps between neighbours.
 */
#include "tools/content/PlayabilityCheck.h"

#include "tools/content/PlayRules.h"

#include <fmt/format.h>

#include <bitset>
#include <cmath>
#include <cstdlib>
#include <set>

namespace content {
namespace {

using namespace PlayRules;

// The reachability search moves the hero by at most one cell per step: a cell of kCellWidth
// world units at kHeroSpeed takes kStepSeconds.
constexpr double kCellWidth = 0.05;
// Adding 0.5 rounds the quotient, so a floating-point result just under 120 still gives 120
// intervals and 121 cells. Cell 60 is then x = 0.
constexpr int kCells = static_cast<int>((kHeroMaxX - kHeroMinX) / kCellWidth + 0.5) + 1;
constexpr double kStepSeconds = kCellWidth / kHeroSpeed;
using Cells = std::bitset<kCells>;

double CellX(int cell) { return kHeroMinX + cell * kCellWidth; }

Cells CellsWithin(int lane, double radius, bool inclusive) {
    Cells cells;
    for (int cell = 0; cell < kCells; ++cell) {
        double distance = std::abs(CellX(cell) - kLaneX[lane]);
        // The 1e-9 keeps rounding from deciding cells that lie exactly on the border. Dodging
        // excludes the border and striking includes it: for lane 1 at x = -1, the dodge radius 1.2
        // covers -2.15 to 0.15 and the strike radius 0.8 covers -1.8 to -0.2.
        if (inclusive ? distance <= radius + 1e-9 : distance < radius - 1e-9) cells.set(cell);
    }
    return cells;
}

// Guards the index into kLaneX; notes that fail it are reported by CheckBounds and skipped by the
// line check and the search.
bool IsLane(int lane) { return lane >= 0 && lane < kLaneCount; }

std::string At(double seconds, const std::string& what) { return fmt::format("{:.3f} s: {}", seconds, what); }

void CheckBounds(const std::vector<TimelineNote>& timeline, double musicSeconds, std::vector<std::string>& problems) {
    if (timeline.empty()) return;
    if (timeline.front().seconds < kFirstNoteSeconds - kTimeEpsilon)
        problems.push_back(At(timeline.front().seconds, "first note before the slowest arrow can arrive in time"));
    if (timeline.back().seconds > musicSeconds - kEndMarginSeconds + kTimeEpsilon)
        problems.push_back(At(timeline.back().seconds, fmt::format("last note closer than {} s to the end of the music",
                                                                   kEndMarginSeconds)));
    for (const TimelineNote& note : timeline)
        if (!IsLane(note.lane)) problems.push_back(At(note.seconds, fmt::format("lane {} is not 0..3", note.lane)));
}

void CheckSpacing(const std::vector<TimelineNote>& timeline, std::vector<std::string>& problems) {
    // Each owner gets its own pass, so a player note close to an opponent note is no spacing
    // problem.
    for (bool mustHit : {true, false}) {
        const TimelineNote* previous = nullptr;
        for (const TimelineNote& note : timeline) {
            if (note.mustHit != mustHit) continue;
            if (previous) {
                double gap = note.seconds - previous->seconds;
                // Simultaneous notes are an error for the player only. For both owners a gap above
                // 0.002 s and below 0.198 s is too short.
                if (gap <= kTimeEpsilon && mustHit)
                    problems.push_back(At(note.seconds, "two player notes at the same time"));
                else if (gap > kTimeEpsilon && gap < kMinNoteSpacingSeconds - kTimeEpsilon)
                    problems.push_back(At(note.seconds, fmt::format("{} notes only {:.3f} s apart",
                                                                    mustHit ? "player" : "opponent", gap)));
            }
            previous = &note;
        }
    }
}

void CheckOpponentWindows(const std::vector<TimelineNote>& timeline, std::vector<std::string>& problems) {
    std::vector<TimelineNote> opponent;
    for (const TimelineNote& note : timeline)
        if (!note.mustHit) opponent.push_back(note);
    // A window opens at each distinct opponent note time.
    for (size_t i = 0; i < opponent.size(); ++i) {
        // Notes of one chord share the window that its first note opened.
        if (i > 0 && opponent[i].seconds - opponent[i - 1].seconds <= kTimeEpsilon) continue;
        std::set<int> near;
        std::set<int> wide;
        for (size_t j = i; j < opponent.size(); ++j) {
            double after = opponent[j].seconds - opponent[i].seconds;
            // Sorted times allow the scan to stop at the first note beyond the wider window.
            if (after > kAllLanesWindowSeconds + kTimeEpsilon) break;
            wide.insert(opponent[j].lane);
            if (after <= kOpponentLaneWindowSeconds + kTimeEpsilon) near.insert(opponent[j].lane);
        }
        // At most one message per window. Lanes 0 and 1 at 10.0 s with 2 and 3 at 10.55 s pass
        // this first test, with two lanes inside 0.5 s, but fail the second, with four inside 0.6
        // s.
        if (static_cast<int>(near.size()) > kMaxOpponentLanesPerWindow)
            problems.push_back(At(opponent[i].seconds, fmt::format("opponent uses {} lanes within {} s", near.size(),
                                                                   kOpponentLaneWindowSeconds)));
        else if (static_cast<int>(wide.size()) >= kLaneCount)
            problems.push_back(At(opponent[i].seconds, fmt::format("opponent uses all lanes within {} s",
                                                                   kAllLanesWindowSeconds)));
    }
}

void CheckPlayerLines(const std::vector<TimelineNote>& timeline, std::vector<std::string>& problems) {
    const TimelineNote* previous = nullptr;
    for (const TimelineNote& note : timeline) {
        if (!note.mustHit || !IsLane(note.lane)) continue;
        if (previous) {
            double gap = note.seconds - previous->seconds;
            int jump = std::abs(note.lane - previous->lane);
            // For a gap of 0.4 s MaxPlayerJump gives 2, so lane 0 to 2 passes and 0 to 3 is
            // reported. Simultaneous notes are left to CheckSpacing.
            if (gap > kTimeEpsilon && jump > MaxPlayerJump(gap))
                problems.push_back(At(note.seconds, fmt::format("player line jumps {} lanes in {:.3f} s", jump, gap)));
        }
        previous = &note;
    }
}

// Rounds to the nearest 5 ms step: 1.0 s is step 200.
int StepAt(double seconds) { return static_cast<int>(std::lround(seconds / kStepSeconds)); }

} // namespace

std::vector<std::string> PlayabilityCheck::Check(const std::vector<TimelineNote>& timeline, double musicSeconds) {
    std::vector<std::string> problems;
    CheckBounds(timeline, musicSeconds, problems);
    CheckSpacing(timeline, problems);
    CheckOpponentWindows(timeline, problems);
    CheckPlayerLines(timeline, problems);
    // StrikeAll only adds limits to those of Survive, so it would fail as well whenever survival
    // does; testing it second avoids reporting one trap twice.
    if (std::optional<double> trap = FirstTrap(timeline, Goal::Survive))
        problems.push_back(At(*trap, "the hero cannot escape the opponent arrows"));
    else if (std::optional<double> miss = FirstTrap(timeline, Goal::StrikeAll))
        problems.push_back(At(*miss, "the hero cannot strike every player arrow and stay alive"));
    return problems;
}

std::optional<double> PlayabilityCheck::FirstTrap(const std::vector<TimelineNote>& timeline, Goal goal) {
    if (timeline.empty()) return std::nullopt;
    // Runs past the last note until its contact window has closed: a last note at 10.0 s gives
    // step 2030 plus 2, so 2032 steps.
    const int steps = StepAt(timeline.back().seconds + kContactHalfWindowSeconds) + 2;
    // Per step: where an opponent arrow would touch the hero, and where the hero must be.
    std::vector<Cells> deadly(steps);
    // Every cell is allowed until a player note narrows its step.
    std::vector<Cells> allowed(steps, Cells().set());
    for (const TimelineNote& note : timeline) {
        if (!IsLane(note.lane)) continue;
        if (!note.mustHit) {
            Cells danger = CellsWithin(note.lane, kDodgeRadius, false);
            // An opponent note blocks its cells for the whole contact window, 0.15 s either side.
            // Clamping keeps the steps inside the arrays.
            int first = std::max(0, static_cast<int>(std::ceil((note.seconds - kContactHalfWindowSeconds) / kStepSeconds)));
            int last = std::min(steps - 1, static_cast<int>(std::floor((note.seconds + kContactHalfWindowSeconds) / kStepSeconds)));
            for (int step = first; step <= last; ++step) deadly[step] |= danger;
        } else if (goal == Goal::StrikeAll) {
            // A strike is demanded at the note's own step only. Using &= means that notes falling
            // on the same step must all be satisfied from one position.
            allowed[std::clamp(StepAt(note.seconds), 0, steps - 1)] &= CellsWithin(note.lane, kStrikeRadius, true);
        }
    }
    // The hero starts in the middle of the road when the music starts.
    Cells reach;
    reach.set(kCells / 2);
    for (int step = 0; step < steps; ++step) {
        // reach holds all positions the hero can occupy at this step, not a single path. It first
        // spreads by one cell each way, the furthest the hero moves in 5 ms, and then loses the
        // deadly and disallowed cells. Bits shifted past either end drop out, which keeps the hero
        // on the road. From the middle, an open road is fully covered after 60 steps, or 0.3 s.
        reach = (reach | (reach << 1) | (reach >> 1)) & ~deadly[step] & allowed[step];
        // An empty set means that no sequence of moves got this far, and later steps could not
        // refill it.
        if (reach.none()) return step * kStepSeconds;
    }
    return std::nullopt;
}

} // namespace content
