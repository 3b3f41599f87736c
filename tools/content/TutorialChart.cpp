#include "tools/content/TutorialChart.h"

#include <array>
#include <cmath>

namespace content {
namespace {

constexpr int kBarsPerPhrase = 4;
constexpr int kStepsPerBar = 16;

struct Phrase {
    std::array<int, 4> player;   // lane of each quarter note of the player bar
    std::array<int, 4> opponent; // lane of each quarter note of the opponent bar
};

// Lanes 0..3 = Left, Down, Up, Right. The opponent bar repeats the player's last lane.
constexpr std::array<Phrase, 6> kPhrases = {{
    {{1, 1, 1, 1}, {1, 1, 1, 1}},
    {{2, 2, 2, 2}, {2, 2, 2, 2}},
    {{0, 0, 0, 0}, {0, 0, 0, 0}},
    {{3, 3, 3, 3}, {3, 3, 3, 3}},
    {{1, 1, 2, 2}, {2, 2, 2, 2}},
    {{2, 2, 1, 1}, {1, 1, 1, 1}},
}};

void FillQuarters(const SongTiming& timing, int bar, const std::array<int, 4>& lanes, ChartSection& section) {
    for (int beat = 0; beat < 4; ++beat) {
        double seconds = timing.BarStart(bar) + beat * timing.BeatSeconds();
        section.notes.push_back({static_cast<int>(std::lround(seconds * 1000.0)), lanes[beat]});
    }
}

} // namespace

Chart TutorialChart::Generate(const SongTiming& timing) {
    Chart chart;
    chart.sections.resize(timing.Bars());
    for (ChartSection& section : chart.sections) section.lengthInStep = kStepsPerBar;
    int phrase = 0;
    for (int bar = timing.FirstNoteBar(); bar + kBarsPerPhrase <= timing.EndNoteBar(); bar += kBarsPerPhrase) {
        const Phrase& lanes = kPhrases[phrase++ % kPhrases.size()];
        ChartSection& player = chart.sections[bar];
        player.mustHitSection = true;
        FillQuarters(timing, bar, lanes.player, player);
        FillQuarters(timing, bar + 2, lanes.opponent, chart.sections[bar + 2]);
    }
    return chart;
}

} // namespace content
