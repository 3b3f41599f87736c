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

void FillQuarters(const SongTiming& timing, int bar, const std::array<int, 4>& lanes, ChartSection& section) {
    for (int beat = 0; beat < kBeatsPerBar; ++beat)
        section.notes.push_back({Ms(timing.BarStart(bar) + beat * timing.BeatSeconds()), lanes[beat]});
}

// One section per beat, so that each arrow's owner is its own section's.
void AddMixedBar(const SongTiming& timing, int bar, const MixedBar& lanes, Chart& chart) {
    for (int beat = 0; beat < kBeatsPerBar; ++beat) {
        const bool mustHit = beat % 2 == 0;
        ChartSection section{mustHit, kStepsPerBeat, {}};
        section.notes.push_back({Ms(timing.BarStart(bar) + beat * timing.BeatSeconds()), mustHit ? lanes.player : lanes.opponent});
        chart.sections.push_back(std::move(section));
    }
}

} // namespace

Chart TutorialChart::Generate(const SongTiming& timing) {
    const int mixedBar = timing.FirstNoteBar() + kBarsPerPhrase * static_cast<int>(kPhrases.size());
    const int finalBar = mixedBar + 2 * static_cast<int>(kMixedBars.size());
    BR_ASSERT(finalBar < timing.EndNoteBar(), "the tutorial song is too short for its lessons");
    Chart chart;
    for (int bar = 0; bar < timing.Bars(); ++bar) {
        const int fromFirst = bar - timing.FirstNoteBar();
        const int mixed = (bar - mixedBar) / 2;
        if (bar >= mixedBar && (bar - mixedBar) % 2 == 0 && mixed < static_cast<int>(kMixedBars.size())) {
            AddMixedBar(timing, bar, kMixedBars[static_cast<size_t>(mixed)], chart);
            continue;
        }
        ChartSection section = BarSection(fromFirst >= 0 && fromFirst % kBarsPerPhrase == 0);
        if (fromFirst >= 0 && bar < mixedBar && fromFirst % 2 == 0) {
            const Phrase& phrase = kPhrases[static_cast<size_t>(fromFirst / kBarsPerPhrase)];
            FillQuarters(timing, bar, section.mustHitSection ? phrase.player : phrase.opponent, section);
        }
        if (bar == finalBar) {
            section.mustHitSection = true;
            section.notes.push_back({Ms(timing.BarStart(bar)), kFinalLane});
        }
        chart.sections.push_back(std::move(section));
    }
    return chart;
}

} // namespace content
