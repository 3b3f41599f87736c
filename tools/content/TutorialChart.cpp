#include "tools/content/TutorialChart.h"

#include "engine/core/Assert.h"

#include <array>
#include <cmath>

namespace content {
namespace {

constexpr int kBarsPerPhrase = 4;
constexpr int kBeatsPerBar = 4;
constexpr int kStepsPerBeat = 4;
constexpr int kStepsPerBar = kBeatsPerBar * kStepsPerBeat;

struct Phrase {
    std::array<int, 4> player;   // lane of each quarter note of the player bar
    std::array<int, 4> opponent; // lane of each quarter note of the opponent bar
};

// Lanes 0..3 = Left, Down, Up, Right. The opponent bar repeats the player's last lane.
constexpr std::array<Phrase, 4> kPhrases = {{
    {{1, 1, 1, 1}, {1, 1, 1, 1}},
    {{2, 2, 2, 2}, {2, 2, 2, 2}},
    {{0, 0, 0, 0}, {0, 0, 0, 0}},
    {{3, 3, 2, 2}, {2, 2, 2, 2}},
}};

// A bar where both kinds come: the player's arrows on beats one and three, the opponent's on
// beats two and four on the neighbouring lane, so the hero holds its lane between them.
struct MixedBar {
    int player;
    int opponent;
};
constexpr std::array<MixedBar, 2> kMixedBars = {{{3, 2}, {0, 1}}};
// The lesson ends on one last player arrow on the high lane, a bar after the last mixed bar.
constexpr int kFinalLane = 3;

int Ms(double seconds) { return static_cast<int>(std::lround(seconds * 1000.0)); }

ChartSection BarSection(bool mustHit) { return ChartSection{mustHit, kStepsPerBar, {}}; }

ChartSection QuarterBar(const SongTiming& timing, int bar, bool mustHit, const std::array<int, 4>& lanes) {
    ChartSection section = BarSection(mustHit);
    for (int beat = 0; beat < kBeatsPerBar; ++beat)
        section.notes.push_back({Ms(timing.BarStart(bar) + beat * timing.BeatSeconds()), lanes[beat]});
    return section;
}

// One section per beat, so that each arrow's owner is its own section's.
void AddMixedBar(const SongTiming& timing, int bar, const MixedBar& lanes, Chart& chart) {
    for (int beat = 0; beat < kBeatsPerBar; ++beat) {
        const bool mustHit = beat % 2 == 0;
        ChartSection section{mustHit, kStepsPerBeat, {}};
        section.notes.push_back(
            {Ms(timing.BarStart(bar) + beat * timing.BeatSeconds()), mustHit ? lanes.player : lanes.opponent});
        chart.sections.push_back(std::move(section));
    }
}

} // namespace

Chart TutorialChart::Generate(const SongTiming& timing) {
    Chart chart;
    auto rest = [&] { chart.sections.push_back(BarSection(false)); };
    for (int bar = 0; bar < timing.FirstNoteBar(); ++bar) rest();
    int bar = timing.FirstNoteBar();
    // One kind at a time: a player bar, a rest, an opponent bar, a rest.
    for (const Phrase& phrase : kPhrases) {
        chart.sections.push_back(QuarterBar(timing, bar, true, phrase.player));
        rest();
        chart.sections.push_back(QuarterBar(timing, bar + 2, false, phrase.opponent));
        rest();
        bar += kBarsPerPhrase;
    }
    // Both kinds in the same bars, a rest after each.
    for (const MixedBar& mixed : kMixedBars) {
        AddMixedBar(timing, bar, mixed, chart);
        rest();
        bar += 2;
    }
    BR_ASSERT(bar < timing.EndNoteBar(), "the tutorial song is too short for its lessons");
    ChartSection last = BarSection(true);
    last.notes.push_back({Ms(timing.BarStart(bar)), kFinalLane});
    chart.sections.push_back(std::move(last));
    while (++bar < timing.Bars()) rest();
    return chart;
}

} // namespace content
