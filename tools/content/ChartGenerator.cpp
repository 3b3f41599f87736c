#include "tools/content/ChartGenerator.h"

#include "tools/content/PlayRules.h"
#include "tools/content/PlayabilityCheck.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <set>

namespace content {
namespace {

using namespace PlayRules;

constexpr int kEighthsPerBar = 8;
constexpr int kBarsPerPhrase = 8;
// Player motifs: how often a repeat changes one off-beat, and follows the motif's line.
constexpr double kMotifVariationChance = 0.4;
constexpr double kMotifLineChance = 0.75;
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
// The free lane of an opponent bar moves on one of these eighths, so that notes before it set
// the scene and notes after it can push the hero off the lane it stood on.
constexpr int kFirstShiftEighth = 1;
constexpr int kLastShiftEighth = 3;
// How much more often the opponent picks the lane the hero just left.
constexpr double kPushWeight = 4.0;
// How sharply the rhythm choice sticks to the wanted number of notes per bar.
constexpr double kRhythmSpread = 0.9;

int ToMs(double seconds) { return static_cast<int>(std::lround(seconds * 1000.0)); }

} // namespace

ChartGenerator::ChartGenerator(const SongTiming& timing, const Style& style, std::uint64_t seed)
    : timing_(timing.Swung(style.swing, style.swingSixteenths)), style_(style), random_(seed, "chart") {}

double ChartGenerator::NotesPerSecond(const Style& style, double bpm) {
    double density = style.notesPerSecond * (1.0 + kTempoDensityGain * (bpm - 120.0) / 60.0);
    return std::clamp(density, kMinNotesPerSecond, kMaxNotesPerSecond);
}

Chart ChartGenerator::Generate() {
    std::vector<BarKind> bars = PlanBars();
    heroLane_ = random_.Range(1, 2);
    Chart chart;
    chart.sections.resize(bars.size());
    for (size_t bar = 0; bar < bars.size(); ++bar) {
        ChartSection& section = chart.sections[bar];
        section.lengthInStep = kStepsPerBar;
        section.mustHitSection = bars[bar] == BarKind::Player;
        if (bars[bar] == BarKind::Player) {
            FillPlayerBar(static_cast<int>(bar), PlayerRhythm(static_cast<int>(bar)), section);
        } else if (bars[bar] == BarKind::Opponent) {
            FillOpponentBar(static_cast<int>(bar), PickRhythm(), section);
        }
    }
    MakeMissesRecoverable(chart);
    return chart;
}

std::vector<ChartGenerator::BarKind> ChartGenerator::PlanBars() {
    std::vector<BarKind> bars(timing_.Bars(), BarKind::Empty);
    auto runLength = [this] { return random_.Chance(style_.pairChance) ? 2 : 1; };
    BarKind owner = BarKind::Player;
    int runLeft = runLength();
    bool lastWasRest = true; // no rest right after the intro
    for (int bar = timing_.FirstNoteBar(); bar < timing_.EndNoteBar(); ++bar) {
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
        double miss = (std::popcount(kRhythms[i]) - target) / kRhythmSpread;
        weights[i] = std::exp(-0.5 * miss * miss);
    }
    return kRhythms[random_.Weighted(weights)];
}

unsigned ChartGenerator::PlayerRhythm(int bar) {
    // The first player bar of a phrase states the phrase's motif; the later ones repeat it,
    // now and then with one off-beat eighth added or left out.
    const int phrase = (bar - timing_.FirstNoteBar()) / kBarsPerPhrase;
    if (phrase != motifPhrase_) {
        motifPhrase_ = phrase;
        motifRhythm_ = PickRhythm();
        motifSteps_.clear();
        recordingMotif_ = true;
        return motifRhythm_;
    }
    recordingMotif_ = false;
    if (!random_.Chance(kMotifVariationChance)) return motifRhythm_;
    const int offbeat = 2 * random_.Range(0, kEighthsPerBar / 2 - 1) + 1;
    return motifRhythm_ ^ (1u << offbeat);
}

void ChartGenerator::FillPlayerBar(int bar, unsigned rhythm, ChartSection& section) {
    size_t note = 0;
    for (int eighth = 0; eighth < kEighthsPerBar; ++eighth) {
        if (!(rhythm & (1u << eighth))) continue;
        double seconds = timing_.StepTime(bar, 2 * eighth);
        if (seconds - lastPlayerTime_ < kMinNoteSpacingSeconds - kTimeEpsilon) continue;
        const int from = heroLane_;
        int lane = MotifLane(seconds, note++);
        if (lane < 0) lane = PickPlayerLane(seconds);
        if (recordingMotif_) motifSteps_.push_back(lane - from);
        AddNote(section, seconds, lane);
        heroLane_ = lane;
        heroFreeAt_ = seconds;
        lastPlayerTime_ = seconds;
    }
}

int ChartGenerator::MotifLane(double seconds, size_t note) {
    // The motif's line from here: its n-th step, when the hero can make it and it stays on
    // the road; otherwise (or by chance, for variety) a fresh pick.
    if (recordingMotif_ || note >= motifSteps_.size() || !random_.Chance(kMotifLineChance)) return -1;
    const int step = motifSteps_[note];
    const int lane = heroLane_ + step;
    if (lane < 0 || lane >= kLaneCount || std::abs(step) > MaxPlayerJump(seconds - heroFreeAt_)) return -1;
    if (step != 0) playerDirection_ = step > 0 ? 1 : -1;
    playerRepeats_ = step == 0 ? playerRepeats_ + 1 : 0;
    return lane;
}

int ChartGenerator::PickPlayerLane(double seconds) {
    const int from = heroLane_;
    const int maxJump = MaxPlayerJump(seconds - heroFreeAt_);
    std::array<double, kLaneCount> weights{};
    for (int lane = 0; lane < kLaneCount; ++lane) {
        int step = lane - from;
        if (std::abs(step) > maxJump) continue;
        weights[lane] = kPlayerStepWeights[std::abs(step)];
        if (step == 0 && playerRepeats_ >= 2) weights[lane] *= 0.2; // no long taps on one lane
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

void ChartGenerator::FillOpponentBar(int bar, unsigned rhythm, ChartSection& section) {
    // The opponent plays around the lane the player's line left the hero on, then moves the
    // free lane once within the bar so that the hero has to follow it.
    safeLane_ = heroLane_;
    const int shiftEighth = random_.Range(kFirstShiftEighth, kLastShiftEighth);
    for (int eighth = 0; eighth < kEighthsPerBar; ++eighth) {
        double seconds = timing_.StepTime(bar, 2 * eighth);
        if (eighth == shiftEighth) ShiftSafeLane(seconds);
        if (!(rhythm & (1u << eighth))) continue;
        if (seconds - lastOpponentTime_ < kMinNoteSpacingSeconds - kTimeEpsilon) continue;
        int lane = PickOpponentLane(seconds, -1);
        if (lane < 0) continue;
        AddNote(section, seconds, lane);
        bool downbeat = eighth % 4 == 0;
        if (downbeat && random_.Chance(style_.opponentDoubleChance)) {
            int second = PickOpponentLane(seconds, lane);
            if (second >= 0 && HasEscape(seconds, lane, second)) AddNote(section, seconds, second);
        }
        lastOpponentTime_ = seconds;
        // The hero may leave its lane once this arrow has crossed the hero's line.
        heroFreeAt_ = std::max(heroFreeAt_, seconds + kContactHalfWindowSeconds);
    }
}

void ChartGenerator::ShiftSafeLane(double seconds) {
    // The free lane moves to a neighbour: the one the opponent left alone the longest.
    const int from = safeLane_;
    int to = -1;
    for (int side : {-1, 1}) {
        int lane = from + side;
        if (lane < 0 || lane >= kLaneCount) continue;
        if (to < 0 || LastOpponentTime(lane) < LastOpponentTime(to) - kTimeEpsilon ||
            (std::abs(LastOpponentTime(lane) - LastOpponentTime(to)) <= kTimeEpsilon && random_.Chance(0.5)))
            to = lane;
    }
    // The hero leaves once the last arrow on the new lane has passed, and the old lane gets
    // arrows only after a player had time to see that, react and steer across.
    const double leaveAt = std::max(seconds, LastOpponentTime(to) + kContactHalfWindowSeconds);
    movedFromLane_ = from;
    movedFromFreeUntil_ = leaveAt + kFreeLaneMoveSeconds;
    safeLane_ = to;
    heroLane_ = to;
    heroFreeAt_ = std::max(heroFreeAt_, leaveAt + kLaneChangeSeconds);
}

double ChartGenerator::LastOpponentTime(int lane) const {
    for (auto it = opponentNotes_.rbegin(); it != opponentNotes_.rend(); ++it)
        if (it->lane == lane) return it->seconds;
    return -1e9;
}

int ChartGenerator::PickOpponentLane(double seconds, int avoid) {
    std::array<double, kLaneCount> weights{};
    for (int lane = 0; lane < kLaneCount; ++lane) {
        if (lane == safeLane_ || lane == avoid || !OpponentLaneAllowed(seconds, lane)) continue;
        if (lane == movedFromLane_ && seconds < movedFromFreeUntil_ - kTimeEpsilon) continue;
        weights[lane] = lastOpponentLane_ < 0 ? 1.0 : kOpponentStepWeights[std::abs(lane - lastOpponentLane_)];
        // The lane the hero just left is where the opponent pushes it from.
        if (lane == movedFromLane_) weights[lane] *= kPushWeight;
    }
    int lane = random_.Weighted(weights);
    if (lane >= 0) lastOpponentLane_ = lane;
    return lane;
}

bool ChartGenerator::OpponentLaneAllowed(double seconds, int lane) const {
    std::set<int> recent = {lane};
    std::set<int> wider = {lane};
    for (auto it = opponentNotes_.rbegin(); it != opponentNotes_.rend(); ++it) {
        double before = seconds - it->seconds;
        if (before > kAllLanesWindowSeconds + kTimeEpsilon) break;
        wider.insert(it->lane);
        if (before <= kOpponentLaneWindowSeconds + kTimeEpsilon) recent.insert(it->lane);
    }
    return static_cast<int>(recent.size()) <= kMaxOpponentLanesPerWindow &&
           static_cast<int>(wider.size()) < kLaneCount && HasEscape(seconds, lane, -1);
}

bool ChartGenerator::HasEscape(double seconds, int lane, int alsoAtSeconds) const {
    for (int side : {-1, 1}) {
        const int neighbour = lane + side;
        if (neighbour < 0 || neighbour >= kLaneCount || neighbour == alsoAtSeconds) continue;
        if (LastOpponentTime(neighbour) <= seconds - kEscapeSeconds + kTimeEpsilon) return true;
    }
    return false;
}

void ChartGenerator::MakeMissesRecoverable(Chart& chart) {
    // A miss can leave the hero off the planned line, where a pair of opponent arrows may close
    // around it; the first opponent note after such a miss is dropped until every single miss
    // can be recovered from.
    while (std::optional<double> miss = PlayabilityCheck::FirstUnrecoverableMiss(chart.Timeline())) {
        if (!RemoveOpponentNoteAfter(chart, *miss)) return;
    }
}

bool ChartGenerator::RemoveOpponentNoteAfter(Chart& chart, double seconds) {
    const int afterMs = ToMs(seconds);
    std::vector<ChartNote>* notes = nullptr;
    std::vector<ChartNote>::iterator first;
    for (ChartSection& section : chart.sections) {
        if (section.mustHitSection) continue;
        for (auto note = section.notes.begin(); note != section.notes.end(); ++note) {
            if (note->timeMs <= afterMs || (notes && note->timeMs >= first->timeMs)) continue;
            notes = &section.notes;
            first = note;
        }
    }
    if (!notes) return false;
    notes->erase(first);
    return true;
}

void ChartGenerator::AddNote(ChartSection& section, double seconds, int lane) {
    section.notes.push_back({ToMs(seconds), lane});
    if (!section.mustHitSection) opponentNotes_.push_back({seconds, lane});
}

} // namespace content
