// Chart loading at level start: parse a chart text and build its note timeline. The chart is
// generated: 200 sections of 50 notes (10,000 notes), times in milliseconds with fractions,
// sections alternating owner, entries slightly out of order so the sort has work. Target:
// parse + build within 1 ms.
#include "game/gameplay/ChartParser.h"
#include "game/gameplay/NoteTimeline.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <string>

namespace {

constexpr int kSections = 200;
constexpr int kNotesPerSection = 50;

std::string GenerateChart() {
    std::string text = R"({"song": {"song": "Bench", "bpm": 150, "needsVoices": true, "notes": [)";
    double ms = 0;
    for (int s = 0; s < kSections; ++s) {
        text += fmt::format(
            R"({}{{"lengthInStep": 16, "bpm": 150, "changeBPM": false, "mustHitSection": {}, "sectionNotes": [)",
            s == 0 ? "" : ",", s % 2 == 0 ? "true" : "false");
        for (int n = 0; n < kNotesPerSection; ++n) {
            ms += 100.125;
            // Every fourth pair swapped, so the timeline is not already sorted.
            const double at = (n % 4 == 1) ? ms + 100.125 : (n % 4 == 2 ? ms - 100.125 : ms);
            text += fmt::format("{}[{}, {}, {}]", n == 0 ? "" : ", ", at, n % 4, n % 3 == 0 ? 0 : 150);
        }
        text += "]}";
    }
    text += "]}}";
    return text;
}

void BM_ParseAndBuildTimeline(benchmark::State& state) {
    const std::string text = GenerateChart();
    for (auto _ : state) {
        game::ChartParseResult parsed = game::ChartParser::Parse(text);
        std::vector<game::NoteData> notes = game::NoteTimeline::Build(*parsed.chart);
        benchmark::DoNotOptimize(notes.data());
    }
    state.SetLabel(fmt::format("{} notes, {} KiB", kSections * kNotesPerSection, text.size() / 1024));
}
BENCHMARK(BM_ParseAndBuildTimeline)->Unit(benchmark::kMillisecond);

void BM_ParseOnly(benchmark::State& state) {
    const std::string text = GenerateChart();
    for (auto _ : state) benchmark::DoNotOptimize(game::ChartParser::Parse(text));
}
BENCHMARK(BM_ParseOnly)->Unit(benchmark::kMillisecond);

void BM_BuildOnly(benchmark::State& state) {
    const game::RootJsonItem chart = *game::ChartParser::Parse(GenerateChart()).chart;
    for (auto _ : state) benchmark::DoNotOptimize(game::NoteTimeline::Build(chart));
}
BENCHMARK(BM_BuildOnly)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
