/*
 * Tests a note timeline in two ways. Direct passes compare neighbouring notes and short windows
 * with the rule constants; searches then move a modelled hero over a grid of road cells and time
 * steps, keeping all the places it could be as one bit set. Field turns the timeline into danger
 * and strike masks per step. Forward passes find where the hero can get to, a backward pass finds
 * where it can still survive, and comparing the two exposes positions that look fine but are lost.
 * Notes must be sorted by time, because the code relies on first, last and previous notes and on a
 * binary search.
 */
#include "tools/content/PlayabilityCheck.h"

#include "tools/content/PlayRules.h"

#include <fmt/format.h>

#include <algorithm>
#include <bitset>
#include <cmath>
#include <cstdlib>
#include <set>
#include <vector>

namespace content {
namespace {

using namespace PlayRules;

// The reachability search moves the hero by at most one cell per step: a cell of kCellWidth
// world units at kHeroSpeed takes kStepSeconds.
constexpr double kCellWidth = 0.05;
// The road is 6 units wide, so 6 / 0.05 gives 120 intervals and, counting both ends, 121 cells.
// Adding 0.5 before the cast keeps a quotient just under 120 from losing a cell.
constexpr int kCells = static_cast<int>((kHeroMaxX - kHeroMinX) / kCellWidth + 0.5) + 1;
constexpr double kStepSeconds = kCellWidth / kHeroSpeed;
using Cells = std::bitset<kCells>;

double CellX(int cell) { return kHeroMinX + cell * kCellWidth; }

Cells CellsWithin(int lane, double radius, bool inclusive) {
    Cells cells;
    for (int cell = 0; cell < kCells; ++cell) {
        double distance = std::abs(CellX(cell) - kLaneX[lane]);
        if (inclusive ? distance <= radius + 1e-9 : distance < radius - 1e-9) cells.set(cell);
    }
    return cells;
}

bool IsLane(int lane) { return lane >= 0 && lane < kLaneCount; }

std::string At(double seconds, const std::string& what) { return fmt::format("{:.3f} s: {}", seconds, what); }

void CheckBounds(const std::vector<TimelineNote>& timeline, double musicSeconds, std::vector<std::string>& problems) {
    if (timeline.empty()) return;
    if (timeline.front().seconds < kFirstNoteSeconds - kTimeEpsilon)
        problems.push_back(At(timeline.front().seconds, "first note before the slowest arrow can arrive in time"));
    if (timeline.back().seconds > musicSeconds - kEndMarginSeconds + kTimeEpsilon)
        problems.push_back(At(timeline.back().seconds,
                              fmt::format("last note closer than {} s to the end of the music", kEndMarginSeconds)));
    for (const TimelineNote& note : timeline)
        if (!IsLane(note.lane)) problems.push_back(At(note.seconds, fmt::format("lane {} is not 0..3", note.lane)));
}

void CheckSpacing(const std::vector<TimelineNote>& timeline, std::vector<std::string>& problems) {
    // Each side is measured against its own notes only, so a player and an opponent note may
    // coincide. Opponent notes at the same time pass as a chord. A gap of 0.150 s is reported for
    // the opponent (limit 0.198 with the tolerance) but passes for the player (limit 0.098).
    for (bool mustHit : {true, false}) {
        const TimelineNote* previous = nullptr;
        for (const TimelineNote& note : timeline) {
            if (note.mustHit != mustHit) continue;
            if (previous) {
                double gap = note.seconds - previous->seconds;
                if (gap <= kTimeEpsilon && mustHit)
                    problems.push_back(At(note.seconds, "two player notes at the same time"));
                else if (gap > kTimeEpsilon &&
                         gap < (mustHit ? kMinPlayerSpacingSeconds : kMinOpponentSpacingSeconds) - kTimeEpsilon)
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
        // The notes of a chord share the window opened by the first of them; another one opened at
        // the second note would only repeat its findings.
        if (i > 0 && opponent[i].seconds - opponent[i - 1].seconds <= kTimeEpsilon) continue;
        std::set<int> near;
        std::set<int> wide;
        for (size_t j = i; j < opponent.size(); ++j) {
            double after = opponent[j].seconds - opponent[i].seconds;
            if (after > kAllLanesWindowSeconds + kTimeEpsilon) break;
            wide.insert(opponent[j].lane);
            if (after <= kOpponentLaneWindowSeconds + kTimeEpsilon) near.insert(opponent[j].lane);
        }
        // At most one report per window, the narrower rule first. The wide set catches what the
        // near one lets through: lanes 0 and 1 at 10.0 s with lanes 2 and 3 at 10.6 s are two
        // lanes near but all four wide.
        if (static_cast<int>(near.size()) > kMaxOpponentLanesPerWindow)
            problems.push_back(At(opponent[i].seconds, fmt::format("opponent uses {} lanes within {} s", near.size(),
                                                                   kOpponentLaneWindowSeconds)));
        else if (static_cast<int>(wide.size()) >= kLaneCount)
            problems.push_back(
                At(opponent[i].seconds, fmt::format("opponent uses all lanes within {} s", kAllLanesWindowSeconds)));
    }
}

// Whether an opponent arrow on `lane` at `seconds` leaves a neighbouring lane to step onto.
bool HasEscape(const std::vector<TimelineNote>& opponent, double seconds, int lane) {
    for (int side : {-1, 1}) {
        const int neighbour = lane + side;
        if (!IsLane(neighbour)) continue;
        bool clear = true;
        // Only the 0.55 s up to and including the arrival count. For an arrow at 10.0 s, a
        // neighbour's note at 9.6 s or at 10.0 s blocks the way, while one at 9.45 s or after 10.0
        // s does not.
        for (const TimelineNote& note : opponent)
            clear = clear && !(note.lane == neighbour && note.seconds > seconds - kEscapeSeconds + kTimeEpsilon &&
                               note.seconds <= seconds + kTimeEpsilon);
        if (clear) return true;
    }
    return false;
}

void CheckPlayerLines(const std::vector<TimelineNote>& timeline, std::vector<std::string>& problems) {
    const TimelineNote* previous = nullptr;
    for (const TimelineNote& note : timeline) {
        // CheckBounds has already reported a lane off the road. Skipping it leaves `previous` on
        // the last valid note, so the next jump is measured from there.
        if (!note.mustHit || !IsLane(note.lane)) continue;
        if (previous) {
            double gap = note.seconds - previous->seconds;
            int jump = std::abs(note.lane - previous->lane);
            // A gap of 0.1 s allows no lane change, 0.2 s one, 0.4 s two and 0.6 s three. Notes at
            // the same time are left to CheckSpacing.
            if (gap > kTimeEpsilon && jump > MaxPlayerJump(gap))
                problems.push_back(At(note.seconds, fmt::format("player line jumps {} lanes in {:.3f} s", jump, gap)));
        }
        previous = &note;
    }
}

int StepAt(double seconds) { return static_cast<int>(std::lround(seconds / kStepSeconds)); }

// One step of steering: stay, or move one cell either way. Bits shifted past an end of the set
// drop out, which keeps the hero on the road. Moves are symmetric, so the same function also
// serves the search that runs backwards in time.
Cells Widen(const Cells& cells) { return cells | (cells << 1) | (cells >> 1); }

// Per step of the search: where an opponent arrow would touch the hero, and where a player
// arrow is struck.
struct Field {
    std::vector<Cells> deadly;
    std::vector<Cells> strike; // all cells when no player arrow arrives at that step

    explicit Field(const std::vector<TimelineNote>& timeline) {
        // Reaches just past the contact window of the last note. The timeline must not be empty
        // here; each search returns early when it is.
        const int steps = StepAt(timeline.back().seconds + kContactHalfWindowSeconds) + 2;
        deadly.assign(steps, Cells());
        strike.assign(steps, Cells().set());
        for (const TimelineNote& note : timeline) {
            if (!IsLane(note.lane)) continue;
            if (note.mustHit) {
                // A strike is demanded at the single step of arrival, not over the contact window.
                // Masks are combined with &=, so player arrows on two lanes at one step leave no
                // cell at all: lanes are 2 apart and the radius is 0.8.
                strike[StepOf(note)] &= CellsWithin(note.lane, kStrikeRadius, true);
                continue;
            }
            Cells danger = CellsWithin(note.lane, kDodgeRadius, false);
            // Rounded inwards to steps within the contact window, then clamped to the arrays. An
            // arrow at 10.0 s is deadly from about step 1970 to step 2030.
            int first =
                std::max(0, static_cast<int>(std::ceil((note.seconds - kContactHalfWindowSeconds) / kStepSeconds)));
            int last = std::min(
                steps - 1, static_cast<int>(std::floor((note.seconds + kContactHalfWindowSeconds) / kStepSeconds)));
            for (int step = first; step <= last; ++step) deadly[step] |= danger;
        }
    }

    int Steps() const { return static_cast<int>(deadly.size()); }
    static int WindowSteps() { return static_cast<int>(std::ceil(kContactHalfWindowSeconds / kStepSeconds)); }
    int StepOf(const TimelineNote& note) const { return std::clamp(StepAt(note.seconds), 0, Steps() - 1); }

    // Per step, the cells from which a hero can dodge every later opponent arrow.
    std::vector<Cells> Survivable() const {
        std::vector<Cells> survivable(deadly.size());
        survivable.back() = ~deadly.back();
        // Runs from the end because each step depends on the one after it: a cell survives if it
        // is not deadly now and it or a direct neighbour survives at the next step.
        for (int step = Steps() - 2; step >= 0; --step) survivable[step] = ~deadly[step] & Widen(survivable[step + 1]);
        return survivable;
    }
};

// The hero starts in the middle of the road when the music starts.
Cells StartCells() { return Cells().set(kCells / 2); }

} // namespace

std::vector<std::string> PlayabilityCheck::Check(const std::vector<TimelineNote>& timeline, double musicSeconds) {
    std::vector<std::string> problems;
    CheckBounds(timeline, musicSeconds, problems);
    CheckSpacing(timeline, problems);
    CheckOpponentWindows(timeline, problems);
    CheckPlayerLines(timeline, problems);
    // Each search assumes that the ones before it passed, so only the first failure is reported. A
    // chart that cannot be survived cannot be struck in full either, and the miss search needs a
    // hero that can strike every arrow.
    if (std::optional<double> trap = FirstTrap(timeline, Goal::Survive))
        problems.push_back(At(*trap, "the hero cannot escape the opponent arrows"));
    else if (std::optional<double> miss = FirstTrap(timeline, Goal::StrikeAll))
        problems.push_back(At(*miss, "the hero cannot strike every player arrow and stay alive"));
    else if (std::optional<double> boxed = FirstUnrecoverableMiss(timeline))
        problems.push_back(At(*boxed, "a hero that misses this player arrow is boxed in by opponent arrows"));
    else if (std::optional<double> caught = FirstForesightTrap(timeline, kNormalForesightSeconds))
        problems.push_back(
            At(*caught, fmt::format("a player who sees the arrows {:.2f} s ahead is caught by ones not yet in "
                                    "sight",
                                    kNormalForesightSeconds)));
    return problems;
}

std::optional<double> PlayabilityCheck::FirstTrap(const std::vector<TimelineNote>& timeline, Goal goal) {
    if (timeline.empty()) return std::nullopt;
    const Field field(timeline);
    Cells reach = StartCells();
    for (int step = 0; step < field.Steps(); ++step) {
        // The set stands for every path at once, so none has to be listed. With opponent arrows on
        // all four lanes at 10.0 s it empties when their contact begins, and the time returned is
        // about 9.85 s, not 10.0 s.
        reach = Widen(reach) & ~field.deadly[step];
        if (goal == Goal::StrikeAll) reach &= field.strike[step];
        if (reach.none()) return step * kStepSeconds;
    }
    return std::nullopt;
}

std::optional<double> PlayabilityCheck::FirstUnrecoverableMiss(const std::vector<TimelineNote>& timeline) {
    if (timeline.empty()) return std::nullopt;
    const Field field(timeline);
    const std::vector<Cells> survivable = field.Survivable();
    // Where a hero that struck every player arrow so far can stand, per step.
    std::vector<Cells> reach(field.Steps());
    Cells cells = StartCells();
    for (int step = 0; step < field.Steps(); ++step) {
        // Kept before the strike mask is applied, so at a player arrow's step it still holds the
        // places from which the arrow is missed. Only the striking cells carry on to the next
        // step.
        reach[step] = Widen(cells) & ~field.deadly[step];
        cells = reach[step] & field.strike[step];
    }
    for (const TimelineNote& note : timeline) {
        if (!note.mustHit || !IsLane(note.lane)) continue;
        const int step = field.StepOf(note);
        Cells missed = reach[step] & ~CellsWithin(note.lane, kStrikeRadius, true);
        // A single lost cell is enough, since the hero may be standing on any of them when it
        // misses.
        if ((missed & ~survivable[step]).any()) return note.seconds;
    }
    return std::nullopt;
}

std::optional<double> PlayabilityCheck::FirstForesightTrap(const std::vector<TimelineNote>& timeline,
                                                           double foresightSeconds) {
    if (timeline.empty()) return std::nullopt;
    const Field field(timeline);
    const std::vector<Cells> survivable = field.Survivable();
    struct Arrow {
        int arrival;
        int first, last; // the steps it is deadly on, as in Field
        Cells cells;
    };
    std::vector<Arrow> arrows; // the opponent's, by arrival
    for (const TimelineNote& note : timeline) {
        if (note.mustHit || !IsLane(note.lane)) continue;
        arrows.push_back({StepAt(note.seconds),
                          static_cast<int>(std::ceil((note.seconds - kContactHalfWindowSeconds) / kStepSeconds)),
                          static_cast<int>(std::floor((note.seconds + kContactHalfWindowSeconds) / kStepSeconds)),
                          CellsWithin(note.lane, kDodgeRadius, false)});
    }
    const int window = Field::WindowSteps();
    const int ahead = StepAt(foresightSeconds);
    // What is deadly at `step` among the arrows that arrive by `horizon`.
    auto seenDanger = [&](int step, int horizon) {
        Cells danger;
        // Finds the first arrow that could still touch this step, which needs `arrows` in order of
        // arrival. The extra step on both sides allows for arrivals rounded to the nearest step;
        // the exact first and last steps decide below.
        auto first = std::lower_bound(arrows.begin(), arrows.end(), step - window - 1,
                                      [](const Arrow& arrow, int at) { return arrow.arrival < at; });
        for (auto arrow = first; arrow != arrows.end() && arrow->arrival <= std::min(horizon, step + window + 1);
             ++arrow)
            if (arrow->first <= step && step <= arrow->last) danger |= arrow->cells;
        return danger;
    };
    Cells reach = StartCells();
    for (int step = 0; step < field.Steps(); ++step) {
        reach = Widen(reach) & ~field.deadly[step];
        // Reachable now, yet with no way past the later arrows. Without such cells nobody can be
        // caught from here, and the costly look ahead is skipped.
        const Cells doomed = reach & ~survivable[step];
        if (doomed.none()) continue;
        // Where a hero that knows only the arrows in sight believes it has a way through.
        const int horizon = step + ahead;
        const int last = std::min(field.Steps() - 1, horizon + window);
        Cells seemsSafe = Cells().set();
        for (int k = last; k >= step; --k) {
            // When every arrow that can touch step k arrives by the horizon, the ready mask is
            // exact. Nearer the horizon some are still out of sight and must be left out.
            const Cells danger =
                k + window + 1 <= horizon ? field.deadly[static_cast<size_t>(k)] : seenDanger(k, horizon);
            seemsSafe = ~danger & (k == last ? Cells().set() : Widen(seemsSafe));
        }
        // A doomed cell that also looks doomed is no trap, as the arrows in sight already warn
        // against it. Only one that seems safe catches the player.
        if ((doomed & seemsSafe).any()) return step * kStepSeconds;
    }
    return std::nullopt;
}

int PlayabilityCheck::ArrowsWithoutEscape(const std::vector<TimelineNote>& timeline) {
    std::vector<TimelineNote> opponent;
    for (const TimelineNote& note : timeline)
        if (!note.mustHit && IsLane(note.lane)) opponent.push_back(note);
    // An arrow never blocks itself, because HasEscape looks only at the neighbouring lanes.
    return static_cast<int>(std::count_if(opponent.begin(), opponent.end(), [&](const TimelineNote& note) {
        return !HasEscape(opponent, note.seconds, note.lane);
    }));
}

} // namespace content
