/*
 * Writes a chart bar by bar from a plan of who owns each bar. PlanBars assigns the bars,
 * PickRhythm chooses the eighths to fill, and the two fill methods pick a lane for each. Both
 * sides share the hero plan: player notes move heroLane_, opponent notes keep off safeLane_ and
 * push heroFreeAt_ later, and the next player note may jump only as far as the time since then
 * allows. Bars must therefore be filled in time order.
 */
#include "tools/content/ChartGenerator.h"

#include "tools/content/PlayRules.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <set>

namespace content {
namespace {

using namespace PlayRules;

constexpr int kEighthsPerBar = 8;
constexpr int kStepsPerBar = 16;

// Rhythms of one bar as bit masks of its eighths (bit 0 = the downbeat), from sparse to busy.
// Rests inside a bar come from the missing eighths.
constexpr std::array<unsigned, 23> kRhythms = {
    0b00010001, 0b01000001, 0b01000100, 0b00100001,             // 2 notes
    0b00010101, 0b01001001, 0b01010001, 0b01000101, 0b01010100, // 3
    0b01010101, 0b01011001, 0b01001101, 0b00110101,             // 4
    0b01011101, 0b01010111, 0b11010101, 0b01110101, 0b11011001, // 5
    0b01110111, 0b11011101, 0b01011111,                         // 6
    0b01111111, 0b11111110,                                     // 7
};

// How far a new note moves from the previous one, by lanes: 0, 1, 2, 3.
constexpr std::array<double, kLaneCount> kPlayerStepWeights = {0.2, 0.55, 0.18, 0.07};
constexpr std::array<double, kLaneCount> kOpponentStepWeights = {0.25, 0.45, 0.22, 0.08};
// A melody keeps going the way it went.
constexpr double kMomentum = 1.6;
// Chance that two opponent sections in a row move the free lane.
constexpr double kSafeLaneShiftChance = 0.5;
// How sharply the rhythm choice sticks to the wanted number of notes per bar.
constexpr double kRhythmSpread = 0.9;

int ToMs(double seconds) { return static_cast<int>(std::lround(seconds * 1000.0)); }

} // namespace

ChartGenerator::ChartGenerator(const SongTiming& timing, const Style& style, std::uint64_t seed)
    : timing_(timing), style_(style), random_(seed, "chart") {}

// The style's density holds at 120 bpm; at 180 bpm it is multiplied by 1 + kTempoDensityGain,
// before the limits apply.
double ChartGenerator::NotesPerSecond(const Style& style, double bpm) {
    double density = style.notesPerSecond * (1.0 + kTempoDensityGain * (bpm - 120.0) / 60.0);
    return std::clamp(density, kMinNotesPerSecond, kMaxNotesPerSecond);
}

// Expects a fresh generator, because the hero plan and the last note times carry on from whatever
// was generated before.
Chart ChartGenerator::Generate() {
    std::vector<BarKind> bars = PlanBars();
    heroLane_ = random_.Range(1, 2);
    Chart chart;
    chart.sections.resize(bars.size());
    BarKind lastWithNotes = BarKind::Empty;
    for (size_t bar = 0; bar < bars.size(); ++bar) {
        ChartSection& section = chart.sections[bar];
        section.lengthInStep = kStepsPerBar;
        section.mustHitSection = bars[bar] == BarKind::Player;
        if (bars[bar] == BarKind::Player) {
            FillPlayerBar(static_cast<int>(bar), PickRhythm(), section);
        } else if (bars[bar] == BarKind::Opponent) {
            FillOpponentBar(static_cast<int>(bar), PickRhythm(), lastWithNotes == BarKind::Opponent, section);
        }
        // Bars without notes leave this alone, so two opponent bars with a rest between them still
        // count as following each other.
        if (!section.notes.empty()) lastWithNotes = bars[bar];
    }
    return chart;
}

std::vector<ChartGenerator::BarKind> ChartGenerator::PlanBars() {
    std::vector<BarKind> bars(timing_.Bars(), BarKind::Empty);
    auto runLength = [this] { return random_.Chance(style_.pairChance) ? 2 : 1; };
    BarKind owner = BarKind::Player;
    int runLeft = runLength();
    bool lastWasRest = true; // no rest right after the intro
    for (int bar = timing_.FirstNoteBar(); bar < timing_.EndNoteBar(); ++bar) {
        // A rest does not use up the owner's run: a player run of two can come out as player,
        // rest, player. Two rests never touch.
        if (!lastWasRest && random_.Chance(style_.restChance)) {
            bars[bar] = BarKind::Rest;
            lastWasRest = true;
            continue;
        }
        bars[bar] = owner;
        lastWasRest = false;
        if (--runLeft == 0) {
            owner = owner == BarKind::Player ? BarKind::Opponent : BarKind::Player;
            runLeft = runLength();
        }
    }
    return bars;
}

unsigned ChartGenerator::PickRhythm() {
    double target = NotesPerSecond(style_, timing_.Bpm()) * timing_.BarSeconds();
    std::array<double, kRhythms.size()> weights{};
    for (size_t i = 0; i < kRhythms.size(); ++i) {
        // A bell curve around the wanted count: with a target of 4, a rhythm of 4 notes weighs 1,
        // one of 5 about 0.54 and one of 6 about 0.09.
        double miss = (std::popcount(kRhythms[i]) - target) / kRhythmSpread;
        weights[i] = std::exp(-0.5 * miss * miss);
    }
    return kRhythms[random_.Weighted(weights)];
}

void ChartGenerator::FillPlayerBar(int bar, unsigned rhythm, ChartSection& section) {
    for (int eighth = 0; eighth < kEighthsPerBar; ++eighth) {
        if (!(rhythm & (1u << eighth))) continue;
        double seconds = timing_.BarStart(bar) + eighth * timing_.EighthSeconds();
        // Measured across bars as well, so a note on the downbeat is dropped when the last player
        // note is too close. The epsilon lets exact spacing pass.
        if (seconds - lastPlayerTime_ < kMinNoteSpacingSeconds - kTimeEpsilon) continue;
        int lane = PickPlayerLane(seconds);
        AddNote(section, seconds, lane);
        heroLane_ = lane;
        heroFreeAt_ = seconds;
        lastPlayerTime_ = seconds;
    }
}

int ChartGenerator::PickPlayerLane(double seconds) {
    const int from = heroLane_;
    // The time counts from when the hero may leave its lane, which after an opponent arrow is
    // later than the arrow itself. Lanes out of reach keep weight 0.
    const int maxJump = MaxPlayerJump(seconds - heroFreeAt_);
    std::array<double, kLaneCount> weights{};
    for (int lane = 0; lane < kLaneCount; ++lane) {
        int step = lane - from;
        if (std::abs(step) > maxJump) continue;
        weights[lane] = kPlayerStepWeights[std::abs(step)];
        // Two repeats mean three notes on the lane since the last move, so a fourth weighs 0.04
        // instead of 0.2.
        if (step == 0 && playerRepeats_ >= 2) weights[lane] *= 0.2; // no long taps on one lane
        // Moving up from lane 1, lane 2 weighs 0.55 * 1.6 = 0.88 against 0.55 for lane 0.
        if (step != 0 && (step > 0) == (playerDirection_ > 0)) weights[lane] *= kMomentum;
    }
    int lane = random_.Weighted(weights);
    if (lane == from) {
        ++playerRepeats_;
    } else {
        playerRepeats_ = 0;
        playerDirection_ = lane > from ? 1 : -1;
    }
    return lane;
}

void ChartGenerator::BeginOpponentSection(bool followsOpponent) {
    // The hero stays where the player's line left it; the opponent plays around that lane.
    safeLane_ = heroLane_;
    // The free lane moves only after another opponent section; straight after player notes it has
    // to be the lane where the hero stands.
    if (!followsOpponent || !random_.Chance(kSafeLaneShiftChance)) return;
    int shifted = safeLane_ + (random_.Chance(0.5) ? 1 : -1);
    // Reflects a step off the road back inside: from lane 0, -1 becomes 1; from lane 3, 4 becomes
    // 2.
    if (shifted < 0 || shifted >= kLaneCount) shifted = safeLane_ - (shifted - safeLane_);
    // The hero steps over once the last arrows have passed; the opponent waits for it.
    safeLane_ = shifted;
    heroLane_ = shifted;
    heroFreeAt_ = lastOpponentTime_ + kContactHalfWindowSeconds + kLaneChangeSeconds;
    // FillOpponentBar skips the eighths before this time, so the hero can cross before new arrows
    // come.
    opponentBlockedUntil_ = lastOpponentTime_ + kSafeLaneShiftSeconds;
}

void ChartGenerator::FillOpponentBar(int bar, unsigned rhythm, bool followsOpponent, ChartSection& section) {
    BeginOpponentSection(followsOpponent);
    for (int eighth = 0; eighth < kEighthsPerBar; ++eighth) {
        if (!(rhythm & (1u << eighth))) continue;
        double seconds = timing_.BarStart(bar) + eighth * timing_.EighthSeconds();
        if (seconds < opponentBlockedUntil_ - kTimeEpsilon) continue;
        if (seconds - lastOpponentTime_ < kMinNoteSpacingSeconds - kTimeEpsilon) continue;
        int lane = PickOpponentLane(seconds, -1);
        // No lane fits the rules here, so the eighth stays empty.
        if (lane < 0) continue;
        AddNote(section, seconds, lane);
        bool downbeat = eighth % 4 == 0;
        if (downbeat && random_.Chance(style_.opponentDoubleChance)) {
            // The first note is already in opponentNotes_, so the lane limits count it when the
            // second one is chosen. Doubles fall only on eighths 0 and 4.
            int second = PickOpponentLane(seconds, lane);
            if (second >= 0) AddNote(section, seconds, second);
        }
        lastOpponentTime_ = seconds;
        // The hero may leave its lane once this arrow has crossed the hero's line.
        heroFreeAt_ = seconds + kContactHalfWindowSeconds;
    }
}

int ChartGenerator::PickOpponentLane(double seconds, int avoid) {
    std::array<double, kLaneCount> weights{};
    for (int lane = 0; lane < kLaneCount; ++lane) {
        if (lane == safeLane_ || lane == avoid || !OpponentLaneAllowed(seconds, lane)) continue;
        // The first opponent note has no predecessor, so the open lanes weigh the same; later ones
        // are weighted by distance from the last opponent lane.
        weights[lane] = lastOpponentLane_ < 0 ? 1.0 : kOpponentStepWeights[std::abs(lane - lastOpponentLane_)];
    }
    int lane = random_.Weighted(weights);
    if (lane >= 0) lastOpponentLane_ = lane;
    return lane;
}

// Walks back from the newest note and stops at the first one outside the wider window, so
// opponentNotes_ must stay in time order and the narrow window must not be the longer one. The
// candidate counts too: after lanes 0, 1 and 2 in the wider window, lane 3 would make four and is
// refused.
bool ChartGenerator::OpponentLaneAllowed(double seconds, int lane) const {
    std::set<int> recent = {lane};
    std::set<int> wider = {lane};
    for (auto it = opponentNotes_.rbegin(); it != opponentNotes_.rend(); ++it) {
        double before = seconds - it->seconds;
        if (before > kAllLanesWindowSeconds + kTimeEpsilon) break;
        wider.insert(it->lane);
        if (before <= kOpponentLaneWindowSeconds + kTimeEpsilon) recent.insert(it->lane);
    }
    return static_cast<int>(recent.size()) <= kMaxOpponentLanesPerWindow && static_cast<int>(wider.size()) < kLaneCount;
}

void ChartGenerator::AddNote(ChartSection& section, double seconds, int lane) {
    section.notes.push_back({ToMs(seconds), lane});
    // The history keeps unrounded seconds for the window checks, while the chart stores whole
    // milliseconds. The section's owner must be set before its notes are added.
    if (!section.mustHitSection) opponentNotes_.push_back({seconds, lane});
}

} // namespace content
