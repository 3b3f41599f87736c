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
using Use = RhythmBook::Use;
using Section = SongForm::Section;

constexpr int kStepsPerBar = 16;
// Player motifs: how often a repeat changes one note, and follows the motif's line; how often
// the opponent's answer changes.
constexpr double kVerseVariationChance = 0.55;
constexpr double kChorusVariationChance = 0.35;
constexpr double kMotifLineChance = 0.75;
constexpr double kAnswerVariationChance = 0.5;

// Who owns the bars of a chorus (P player, O opponent) and of the last chorus, the peak; each
// chorus takes one shape. A breakdown breathes: rests (R) around a sparse bar of each owner.
constexpr std::array<const char*, 3> kChorusShapes = {"PPOPPOPO", "POPPOPPO", "PPOPOPPO"};
constexpr std::array<const char*, 2> kPeakShapes = {"PPOPPPOP", "PPPOPPOP"};
constexpr const char* kBreakdownShape = "ROROPR";
// Hard figures of a last chorus: at most this many, this many bars apart.
constexpr int kMaxPincers = 2;
constexpr int kPincerSpacingBars = 3;
// The pincer closes two eighths after its gate: too soon for a hero that waited for the gate
// to cross behind it.
constexpr int kPincerCloseSteps = 4;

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

int ToMs(double seconds) { return static_cast<int>(std::lround(seconds * 1000.0)); }

bool Quiet(Section section) {
    return section == Section::Intro || section == Section::Breakdown || section == Section::Build ||
           section == Section::Outro;
}

} // namespace

ChartGenerator::ChartGenerator(const SongTiming& timing, const Style& style, const SongGroove& groove,
                               std::uint64_t seed, unsigned figure)
    : timing_(timing.Swung(style.swing, style.swingSixteenths)), form_(timing_), style_(style), random_(seed, "chart"),
      rhythms_(groove, timing_, NotesPerSecond(style, timing.Bpm()) * timing.BarSeconds(), seed, figure) {}

// The style's density holds at 120 bpm; at 180 bpm it is multiplied by 1 + kTempoDensityGain,
// before the limits apply.
double ChartGenerator::NotesPerSecond(const Style& style, double bpm) {
    double density = style.notesPerSecond * (1.0 + kTempoDensityGain * (bpm - 120.0) / 60.0);
    return std::clamp(density, kMinNotesPerSecond, kMaxNotesPerSecond);
}

Chart ChartGenerator::Generate() {
    bars_ = PlanBars();
    const std::vector<BarKind>& bars = bars_;
    heroLane_ = random_.Range(1, 2);
    Chart chart;
    chart.sections.resize(bars.size());
    for (size_t bar = 0; bar < bars.size(); ++bar) {
        ChartSection& section = chart.sections[bar];
        section.lengthInStep = kStepsPerBar;
        section.mustHitSection = bars[bar] == BarKind::Player;
        const int at = static_cast<int>(bar);
        switch (bars[bar]) {
        case BarKind::Player: FillPlayerBar(at, PlayerRhythm(at), section); break;
        case BarKind::Opponent: FillOpponentBar(at, OpponentRhythm(at), section); break;
        case BarKind::Pincer:
            if (!FillPincerBar(at, chart)) FillOpponentBar(at, OpponentRhythm(at), section);
            break;
        default: break;
        }
    }
    MakeMissesRecoverable(chart);
    return chart;
}

std::vector<ChartGenerator::BarKind> ChartGenerator::PlanBars() {
    std::vector<BarKind> bars(timing_.Bars(), BarKind::Empty);
    // A verse gives the player one bar at a time; the opponent may hold two.
    auto runLength = [this](BarKind owner) {
        return owner == BarKind::Opponent && random_.Chance(style_.pairChance) ? 2 : 1;
    };
    auto kindOf = [](char letter) {
        return letter == 'P' ? BarKind::Player : letter == 'O' ? BarKind::Opponent : BarKind::Rest;
    };
    BarKind owner = BarKind::Player;
    int runLeft = 0;
    bool lastWasRest = true;
    const char* shape = kChorusShapes[0];
    int lastPlayerBar = -1;
    for (int bar = timing_.FirstNoteBar(); bar < timing_.EndNoteBar(); ++bar) {
        const Section section = form_.SectionOf(bar);
        const int inSection = bar - form_.SectionStart(bar);
        BarKind kind = BarKind::Rest;
        switch (section) {
        case Section::Verse:
            if (inSection == 0) {
                owner = BarKind::Player;
                runLeft = runLength(owner);
            }
            if (!lastWasRest && inSection > 0 && random_.Chance(style_.restChance)) break;
            kind = owner;
            if (--runLeft == 0) {
                owner = owner == BarKind::Player ? BarKind::Opponent : BarKind::Player;
                runLeft = runLength(owner);
            }
            break;
        case Section::Chorus:
            if (inSection == 0)
                shape = form_.InLastChorus(bar) ? kPeakShapes[static_cast<size_t>(random_.Range(0, 1))]
                                                : kChorusShapes[static_cast<size_t>(random_.Range(0, 2))];
            kind = kindOf(shape[inSection % SongForm::kBarsPerPhrase]);
            break;
        case Section::Breakdown: kind = kindOf(kBreakdownShape[inSection % 6]); break;
        case Section::Build: kind = BarKind::Player; break;
        default: break;
        }
        if (kind != BarKind::Player && !Quiet(section) && PlayerDue(bar, lastPlayerBar)) kind = BarKind::Player;
        // The rest clock stops in a breakdown: a player who waits there is meant to.
        if (kind == BarKind::Player || Quiet(section)) lastPlayerBar = bar;
        lastWasRest = kind == BarKind::Rest;
        bars[static_cast<size_t>(bar)] = kind;
    }
    // Hard figures: an opponent bar right after a player bar in the last chorus of a fast song.
    if (timing_.HasEnding() && timing_.Bpm() >= kHardFigureBpm - kTimeEpsilon) {
        int placed = 0, lastPincer = -kPincerSpacingBars;
        for (int bar = timing_.FirstNoteBar() + 1; bar < timing_.EndNoteBar() && placed < kMaxPincers; ++bar) {
            if (!form_.InLastChorus(bar) || bars[static_cast<size_t>(bar)] != BarKind::Opponent ||
                bars[static_cast<size_t>(bar - 1)] != BarKind::Player || bar - lastPincer < kPincerSpacingBars)
                continue;
            bars[static_cast<size_t>(bar)] = BarKind::Pincer;
            lastPincer = bar;
            ++placed;
        }
    }
    return bars;
}

bool ChartGenerator::PlayerDue(int bar, int lastPlayerBar) const {
    if (lastPlayerBar < 0) return false;
    // The last player note stands at least half a bar into its bar; the next one, if this bar
    // is not the player's, at the start of the next bar at the earliest. A margin covers motif
    // variations that move a note.
    const double waited = timing_.BarStart(bar + 1) - (timing_.BarStart(lastPlayerBar) + timing_.BarSeconds() / 2);
    return waited > kMaxPlayerRestSeconds - 0.5;
}

RhythmBook::Use ChartGenerator::UseOf(int bar) const {
    switch (form_.SectionOf(bar)) {
    case Section::Chorus: return form_.InLastChorus(bar) ? Use::Peak : Use::Chorus;
    case Section::Breakdown: return Use::Breakdown;
    case Section::Build:
        return bar - form_.SectionStart(bar) == SongForm::kBarsPerPhrase - SongForm::kBuildBars ? Use::BuildLow
                                                                                                : Use::BuildHigh;
    default: return Use::Verse;
    }
}

unsigned ChartGenerator::PlayerRhythm(int bar) {
    // The first player bar of a section states the section's figure; the later ones repeat it,
    // now and then with one note of their own. A build rises as it is.
    const Use use = UseOf(bar);
    const int phrase = form_.SectionStart(bar);
    if (phrase != motifPhrase_ || use != motifUse_) {
        motifPhrase_ = phrase;
        motifUse_ = use;
        motifSteps_.clear();
        recordingMotif_ = true;
        return rhythms_.Player(use);
    }
    recordingMotif_ = false;
    const double variation = use == Use::Verse ? kVerseVariationChance : kChorusVariationChance;
    if (use == Use::BuildLow || use == Use::BuildHigh || !random_.Chance(variation)) return rhythms_.Player(use);
    return rhythms_.Vary(rhythms_.Player(use), true, random_);
}

unsigned ChartGenerator::OpponentRhythm(int bar) {
    const Use use = UseOf(bar);
    if (!random_.Chance(kAnswerVariationChance)) return rhythms_.Opponent(use);
    return rhythms_.Vary(rhythms_.Opponent(use), false, random_);
}

void ChartGenerator::FillPlayerBar(int bar, unsigned rhythm, ChartSection& section) {
    // Before a Hard figure the line heads for the edge lane nearer the hero.
    const bool toEdge =
        static_cast<size_t>(bar + 1) < bars_.size() && bars_[static_cast<size_t>(bar + 1)] == BarKind::Pincer;
    const int edge = heroLane_ <= 1 ? 0 : kLaneCount - 1;
    size_t note = 0;
    for (int step = 0; step < kStepsPerBar; ++step) {
        if (!(rhythm & (1u << step))) continue;
        const double seconds = timing_.StepTime(bar, step);
        if (seconds - lastPlayerTime_ < kMinPlayerSpacingSeconds - kTimeEpsilon) continue;
        const int from = heroLane_;
        int lane = MotifLane(seconds, note++);
        if (lane < 0) lane = PickPlayerLane(seconds);
        if (toEdge) {
            const int reach = MaxPlayerJump(seconds - heroFreeAt_);
            const int towards = std::clamp(edge, from - reach, from + reach);
            if (std::abs(edge - lane) > std::abs(edge - towards)) lane = towards;
        }
        if (recordingMotif_) motifSteps_.push_back(lane - from);
        AddNote(section, seconds, lane);
        heroLane_ = lane;
        heroFreeAt_ = seconds;
        lastPlayerTime_ = seconds;
        lastPlayerLane_ = lane;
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
        if (step == 0 && playerRepeats_ >= 2 && maxJump > 0) weights[lane] *= 0.2; // no long taps on one lane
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
    pushedThisBar_ = false;
    const int shiftStep = 2 * random_.Range(kFirstShiftEighth, kLastShiftEighth);
    for (int step = 0; step < kStepsPerBar; ++step) {
        const double seconds = timing_.StepTime(bar, step);
        if (step == shiftStep) ShiftSafeLane(seconds);
        if (!(rhythm & (1u << step))) continue;
        if (seconds - lastOpponentTime_ < kMinOpponentSpacingSeconds - kTimeEpsilon) continue;
        int lane = PickOpponentLane(seconds, -1);
        if (lane < 0) continue;
        AddNote(section, seconds, lane);
        const bool downbeat = step % 8 == 0;
        if (downbeat && random_.Chance(style_.opponentDoubleChance)) {
            int second = PickOpponentLane(seconds, lane);
            if (second >= 0 && HasEscape(seconds, lane, second)) AddNote(section, seconds, second);
        }
        lastOpponentTime_ = seconds;
        // The hero may leave its lane once this arrow has crossed the hero's line.
        heroFreeAt_ = std::max(heroFreeAt_, seconds + kContactHalfWindowSeconds);
    }
}

bool ChartGenerator::FillPincerBar(int bar, Chart& chart) {
    if (lastPlayerLane_ != 0 && lastPlayerLane_ != kLaneCount - 1) return false;
    const int edge = lastPlayerLane_;
    const int inner = edge == 0 ? 1 : kLaneCount - 2;
    const int far = edge == 0 ? 2 : 1;
    int gateStep = 0;
    while (gateStep < kStepsPerBar &&
           timing_.StepTime(bar, gateStep) - lastPlayerTime_ < kPincerLeadSeconds - kTimeEpsilon)
        gateStep += 2;
    const int closeStep = gateStep + kPincerCloseSteps;
    if (closeStep >= kStepsPerBar) return false;
    const double gate = timing_.StepTime(bar, gateStep);
    const double close = timing_.StepTime(bar, closeStep);
    if (gate - lastOpponentTime_ < kAllLanesWindowSeconds + kTimeEpsilon) return false;
    ChartSection& section = chart.sections[static_cast<size_t>(bar)];
    AddNote(section, gate, inner);
    AddNote(section, close, edge);
    AddNote(section, close, inner);
    // The hero that survives stands beyond the gate's lane.
    heroLane_ = far;
    safeLane_ = far;
    heroFreeAt_ = close + kContactHalfWindowSeconds;
    lastOpponentTime_ = close;
    lastOpponentLane_ = inner;
    movedFromLane_ = -1;
    return true;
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
        // The lane the hero just left is where the opponent pushes it from: the first note that
        // may go there does, so a hero who stood still is moved on.
        if (lane == movedFromLane_) weights[lane] *= pushedThisBar_ ? kPushWeight : 1000.0;
    }
    int lane = random_.Weighted(weights);
    if (lane >= 0) lastOpponentLane_ = lane;
    if (lane >= 0 && lane == movedFromLane_) pushedThisBar_ = true;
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
    // The history keeps unrounded seconds for the window checks, while the chart stores whole
    // milliseconds. The section's owner must be set before its notes are added.
    if (!section.mustHitSection) opponentNotes_.push_back({seconds, lane});
}

} // namespace content
