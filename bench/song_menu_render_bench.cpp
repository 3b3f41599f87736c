// The song menu drawn: the page as the menu scene builds it (SongMenuBuilder) listing a pack
// of 500 songs, each with a cover picture of its own (an SVG rasterised when its card first
// shows) and its own name, in the headless host with the offscreen 1080×1920 renderer of the
// render benchmark. A finger flicks the list upwards every 1.5 s for 10 s from a cold start,
// hard (200 canvas units a frame), so new cards, names and covers come into sight all the
// time, about 17 a second. Each frame is a whole host step plus its drawing, waited for (one
// pixel read back). Reports the median, the 99th percentile and the longest frame (max ms),
// with the mean. Target on Mesa llvmpipe (SDL_VIDEODRIVER=offscreen): no frame over 20 ms.
// BEATROAD_BENCH_SHOT=FILE saves the last frame as a PNG, to see what was measured.
#include "support/CoveredSongPack.h"

#include "game/catalogue/SongMenu.h"
#include "game/common/FixedWallClock.h"
#include "game/scenes/SongMenuBuilder.h"
#include "game/scenes/UiFactory.h"

#include "engine/platform/HeadlessHost.h"
#include "engine/platform/OffscreenRenderer.h"
#include "engine/ui/RecyclingScrollList.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kFrames = 600;        // 10 s at 60 frames per second
constexpr int kFramesPerFlick = 90; // 1.5 s
constexpr int kFlickFrames = 5;
constexpr float kFlickPixels = 200; // per frame, upwards
constexpr double kFrameBudgetMs = 20;

// The frame time below which the given share of the frames took, ms.
double Percentile(std::vector<double> frameMs, double share) {
    if (frameMs.empty()) return 0;
    const auto rank = static_cast<size_t>(share * static_cast<double>(frameMs.size() - 1) + 0.5);
    std::nth_element(frameMs.begin(), frameMs.begin() + static_cast<std::ptrdiff_t>(rank), frameMs.end());
    return frameMs[rank];
}

void BM_SongMenuFlingDrawn(benchmark::State& state) {
    bench::CoveredSongPack songs;
    engine::HeadlessHost host(engine::HeadlessHost::Options{.screenSize = {1080, 1920}});
    game::FixedWallClock clock{game::DateTime::UnixEpochTicks + 20'000 * game::DateTime::TicksPerDay};
    engine::ServiceScope<game::WallClock> clockScope{clock};
    game::UiFactory ui(host.GetScene());
    engine::GameObject& canvas = ui.Canvas();
    game::SongMenuPage page = game::SongMenuBuilder::Build(ui, canvas, bench::CoveredSongPack::Table());
    engine::RecyclingScrollList& list = *page.songMenu->scroll;
    engine::OffscreenRenderer renderer({.width = 1080, .height = 1920});
    if (!renderer.IsOpen()) {
        state.SkipWithError("no offscreen renderer");
        return;
    }
    state.SetLabel(renderer.Name());
    host.Step(2);
    renderer.Draw(); // the page as it opens: its first cards, tabs and title

    using Clock = std::chrono::steady_clock;
    std::vector<double> frameMs;
    frameMs.reserve(kFrames);
    double longest = 0, total = 0, overBudget = 0;
    int frame = 0;
    for (auto _ : state) {
        const int phase = frame % kFramesPerFlick;
        const float y = 1500 - kFlickPixels * static_cast<float>(phase);
        engine::Input& input = host.GetInput();
        if (phase == 0) input.QueuePointerDown({540, y});
        if (phase > 0 && phase <= kFlickFrames) input.QueuePointerMove({540, y});
        if (phase == kFlickFrames + 1) input.QueuePointerUp({540, y + kFlickPixels});
        const Clock::time_point start = Clock::now();
        host.Step();
        renderer.Draw();
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        state.SetIterationTime(ms / 1000);
        frameMs.push_back(ms);
        longest = std::max(longest, ms);
        total += ms;
        if (ms > kFrameBudgetMs) ++overBudget;
        ++frame;
    }
    if (const char* shot = std::getenv("BEATROAD_BENCH_SHOT")) renderer.Render().SavePng(shot);
    const double median = Percentile(frameMs, 0.5);
    const double p99 = Percentile(frameMs, 0.99);
    state.counters["mean ms"] = total / frame;
    state.counters["median ms"] = median;
    state.counters["p99 ms"] = p99;
    state.counters["max ms"] = longest;
    state.counters["frames over 20 ms"] = overBudget;
    state.counters["cards passed"] = list.Position() / game::SongMenu::ItemHeight;
    if (longest > kFrameBudgetMs) {
        static std::string message; // outlives the report that reads it
        message = fmt::format("{} frames took longer than 20 ms (median {:.2f} ms, p99 {:.1f} ms, max {:.1f} ms)",
                              overBudget, median, p99, longest);
        state.SkipWithError(message.c_str());
    }
}
BENCHMARK(BM_SongMenuFlingDrawn)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(kFrames);

} // namespace

BENCHMARK_MAIN();
