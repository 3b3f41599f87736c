/*
 * Finds the gaps of a melody that can take extra notes and fills the chosen ones. Between runs
 * GapsOf once per owner: GapsOf lines up that owner's notes, MakeGap tests a pair of neighbours
 * and draws its decision from the seed, and AddOrnaments turns the chosen gaps into notes. Pitches
 * are handled as scale degrees and times as sixteenth steps, so intervals and slots are whole
 * numbers until the notes are written out. No state is kept between calls.
 */
#include "tools/content/MelodyOrnaments.h"

#include "engine/core/Assert.h"

#include <algorithm>
#include <cmath>

namespace content {
namespace {

constexpr int kStepsPerBar = 16;
constexpr int kStepsPerBeat = 4;
constexpr int kBarsPerPhrase = 8;
constexpr double kSameTimeSeconds = 0.001; // chart times are whole milliseconds

// Rounds down below zero too, where plain division rounds towards zero: -1 by 12 gives -1, not 0.
// A tone below the tonic or a step before the first bar thus falls into the octave or bar below.
int FloorDiv(int value, int divisor) { return value >= 0 ? value / divisor : -((-value + divisor - 1) / divisor); }

bool IsWeak(int step) { return step % kStepsPerBeat != 0; }

// Seconds from `seconds` to the closest chart note; `times` is sorted.
double DistanceToNearest(const std::vector<double>& times, double seconds) {
    // The closest time is either the first one not before `seconds` or the one just ahead of it.
    // With no times at all the 1e9 remains and passes the clearance test.
    auto after = std::lower_bound(times.begin(), times.end(), seconds);
    double distance = 1e9;
    if (after != times.end()) distance = *after - seconds;
    if (after != times.begin()) distance = std::min(distance, seconds - *std::prev(after));
    return distance;
}

// A note sounding together with another one of its owner is part of a chord, not of the line.
bool InChord(const std::vector<const MelodyOrnaments::MelodyNote*>& line, size_t i) {
    // Looking at the direct neighbours is enough because the line is in time order.
    auto together = [&](size_t j) { return std::abs(line[j]->seconds - line[i]->seconds) < kSameTimeSeconds; };
    return (i > 0 && together(i - 1)) || (i + 1 < line.size() && together(i + 1));
}

} // namespace

// The style is held by reference and must outlive this object; the timing is copied.
MelodyOrnaments::MelodyOrnaments(const SongTiming& timing, const Style& style, int keyPitch, std::uint64_t seed,
                                 double chance)
    : timing_(timing), style_(style), keyPitch_(keyPitch), seed_(seed), chance_(chance) {}

std::optional<int> MelodyOrnaments::DegreeIndex(int key) const {
    const int fromTonic = key - keyPitch_;
    const int octave = FloorDiv(fromTonic, 12);
    const int pitch = fromTonic - 12 * octave;
    auto found = std::find(style_.scale.begin(), style_.scale.end(), pitch);
    if (found == style_.scale.end()) return std::nullopt;
    // Seven degrees per octave make the index run on across octaves: with keyPitch 0 and a scale
    // starting at 0, key 60 is octave 5, pitch 0, and gives 35.
    return 7 * octave + static_cast<int>(found - style_.scale.begin());
}

int MelodyOrnaments::ScaleStep(int key, int steps) const {
    const std::optional<int> degree = DegreeIndex(key);
    BR_ASSERT(degree.has_value(), "an ornament starts from a tone of the scale");
    const int target = *degree + steps;
    // Undoes DegreeIndex: one step down from 35 is 34, which is octave 4 and scale entry 6.
    // Rounding down keeps the entry within 0..6 for negative targets as well.
    const int octave = FloorDiv(target, 7);
    return keyPitch_ + 12 * octave + style_.scale[static_cast<size_t>(target - 7 * octave)];
}

int MelodyOrnaments::NearestStep(double seconds) const {
    // Swing moves a step by less than two sixteenths from its straight place.
    const int straight = static_cast<int>(std::lround(seconds / timing_.SixteenthSeconds()));
    int best = straight;
    for (int step = straight - 2; step <= straight + 2; ++step)
        if (std::abs(timing_.StepTime(0, step) - seconds) < std::abs(timing_.StepTime(0, best) - seconds)) best = step;
    return best;
}

std::vector<MelodyOrnaments::Ornament> MelodyOrnaments::Between(const std::vector<MelodyNote>& melody) const {
    std::vector<Ornament> ornaments;
    for (bool mustHit : {true, false})
        for (const Gap& gap : GapsOf(melody, mustHit))
            if (gap.ornamented) AddOrnaments(gap, ornaments);
    // The ornaments arrive grouped by owner, so they are merged by time here; at equal times the
    // mustHit ones stay first.
    std::stable_sort(ornaments.begin(), ornaments.end(),
                     [](const Ornament& a, const Ornament& b) { return a.seconds < b.seconds; });
    return ornaments;
}

std::vector<MelodyOrnaments::Gap> MelodyOrnaments::GapsOf(const std::vector<MelodyNote>& melody, bool mustHit) const {
    // Both owners' times go in, since an ornament has to keep clear of either side's notes.
    std::vector<double> chartTimes;
    for (const MelodyNote& note : melody) chartTimes.push_back(note.seconds);
    std::sort(chartTimes.begin(), chartTimes.end());
    // The owner's line, and for each of its notes whether the other owner plays before its next one.
    std::vector<const MelodyNote*> line;
    std::vector<bool> interrupted;
    for (const MelodyNote& note : melody) {
        if (note.mustHit != mustHit) {
            // Notes of the other owner ahead of the line's first note separate nothing and leave
            // no mark.
            if (!interrupted.empty()) interrupted.back() = true;
            continue;
        }
        line.push_back(&note);
        interrupted.push_back(false);
    }
    std::vector<Gap> gaps;
    for (size_t i = 0; i + 1 < line.size(); ++i) {
        if (interrupted[i] || InChord(line, i) || InChord(line, i + 1)) continue;
        // Gaps that drew no ornament are kept as well, because the last one of a phrase is turned
        // over whichever way it drew.
        if (std::optional<Gap> gap = MakeGap(*line[i], *line[i + 1], chartTimes)) gaps.push_back(std::move(*gap));
    }
    // The phrase ends the other way than its repeats: its last gap turns its decision over.
    for (size_t i = 0; i < gaps.size(); ++i)
        if (i + 1 == gaps.size() || gaps[i + 1].phrase != gaps[i].phrase) gaps[i].ornamented = !gaps[i].ornamented;
    return gaps;
}

std::optional<MelodyOrnaments::Gap> MelodyOrnaments::MakeGap(const MelodyNote& from, const MelodyNote& to,
                                                             const std::vector<double>& chartTimes) const {
    if (to.seconds - from.seconds > kMaxGapSeconds) return std::nullopt;
    const std::optional<int> fromDegree = DegreeIndex(from.key);
    const std::optional<int> toDegree = DegreeIndex(to.key);
    if (!fromDegree || !toDegree) return std::nullopt;
    const int degrees = *toDegree - *fromDegree;
    // A repeated note takes one neighbour, a third one passing tone, a fourth two.
    const int distance = std::abs(degrees);
    // Adjacent degrees have no scale tone between them, and a leap wider than a fourth stays a
    // leap: a distance of 1, or of 4 and more, needs 0 and makes no gap.
    const int needed = distance == 0 ? 1 : distance == 2 || distance == 3 ? distance - 1 : 0;
    if (needed == 0) return std::nullopt;

    const int fromStep = NearestStep(from.seconds);
    const int toStep = NearestStep(to.seconds);
    std::vector<int> slots;
    // Both end steps are left out: from step 4 to step 8 the candidates are 5, 6 and 7.
    for (int step = fromStep + 1; step < toStep; ++step)
        if (IsWeak(step) && DistanceToNearest(chartTimes, timing_.StepTime(0, step)) >= kClearanceSeconds)
            slots.push_back(step);
    if (static_cast<int>(slots.size()) < needed) return std::nullopt;

    // Step 37 lies in bar 2 at step 5. With the first note in bar 2, bars 2 to 9 are phrase 0 and
    // bar 10 opens phrase 1.
    const int bar = FloorDiv(fromStep, kStepsPerBar);
    const int phrase = FloorDiv(bar - timing_.FirstNoteBar(), kBarsPerPhrase);
    SeededRandom draw = DrawFor(phrase, from.mustHit, fromStep - kStepsPerBar * bar, toStep - fromStep, degrees);
    const bool ornamented = draw.Chance(chance_);
    // The side is drawn even when the gap was declined, since GapsOf may still turn that decision
    // over and AddOrnaments then needs it.
    const bool above = draw.Chance(0.5);
    return Gap{&from, std::move(slots), degrees, phrase, ornamented, above};
}

SeededRandom MelodyOrnaments::DrawFor(int phrase, bool mustHit, int fromStep, int steps, int degrees) const {
    // MakeGap passes degrees from -3 to 3, so adding 8 keeps them positive. A negative phrase
    // wraps around in the unsigned arithmetic, which is well defined.
    const std::uint64_t place = static_cast<std::uint64_t>(phrase) * 1000003ull +
                                static_cast<std::uint64_t>(mustHit) * 7919ull +
                                static_cast<std::uint64_t>(fromStep) * 131ull +
                                static_cast<std::uint64_t>(steps) * 17ull + static_cast<std::uint64_t>(degrees + 8);
    return SeededRandom(seed_ ^ (place * 0x9E3779B97F4A7C15ull), "ornaments");
}

int MelodyOrnaments::LeadingSlot(const std::vector<int>& slots) {
    // The slots hold no beats, so an even step is the eighth halfway between two: {5, 6, 7} gives
    // 6, while {5, 7} falls back to 7. MakeGap guarantees at least one slot.
    auto eighth = std::find_if(slots.rbegin(), slots.rend(), [](int step) { return step % 2 == 0; });
    return eighth != slots.rend() ? *eighth : slots.back();
}

void MelodyOrnaments::AddOrnaments(const Gap& gap, std::vector<Ornament>& out) const {
    const MelodyNote& from = *gap.from;
    const Kind kind = gap.degrees == 0 ? Kind::Neighbour : Kind::Passing;
    std::vector<int> keys;
    if (kind == Kind::Neighbour) keys.push_back(ScaleStep(from.key, gap.above ? 1 : -1));
    const int direction = gap.degrees > 0 ? 1 : -1;
    // For -3 degrees this adds the tones one and two steps below the first note; for a neighbour
    // it adds nothing. MakeGap has dropped notes off the scale, so ScaleStep's assertion holds.
    for (int tone = 1; tone < std::abs(gap.degrees); ++tone) keys.push_back(ScaleStep(from.key, direction * tone));
    // A walk of two passing tones runs into the next note on the last free steps before it.
    for (size_t i = 0; i < keys.size(); ++i) {
        // Two tones over the slots {5, 6, 7} start at index 3 - 2 = 1 and take steps 6 and 7.
        const int step = keys.size() == 1 ? LeadingSlot(gap.slots) : gap.slots[gap.slots.size() - keys.size() + i];
        out.push_back({timing_.StepTime(0, step), keys[i], from.mustHit, kind});
    }
}

} // namespace content
