// The song menu drawn: the page as the menu scene builds it (SongMenuBuilder) listing a pack
// of 500 songs, each with a cover picture of its own (an SVG rasterised when its card first
// shows) and its own name, in the headless host with the offscreen 1080×1920 renderer of the
// render benchmark. A finger flicks the list upwards every 1.5 s for 10 s from a cold start,
// hard (200 canvas units a frame), so new cards, names and covers come into sight all the
// time, about 17 a second. Each frame is a whole host step plus its drawing, waited for (one
// pixel read back). Reports the mean and the longest frame. Target on Mesa llvmpipe
// (SDL_VIDEODRIVER=offscreen): no frame over 20 ms. BEATROAD_BENCH_SHOT=FILE saves the last
// frame as a PNG, to see what was measured.
#include "game/catalogue/SongMenu.h"
#include "game/catalogue/SongTable.h"
#include "game/common/FixedWallClock.h"
#include "game/scenes/SongMenuBuilder.h"
#include "game/scenes/UiFactory.h"

#include "engine/assets/ResourceRoots.h"
#include "engine/platform/HeadlessHost.h"
#include "engine/platform/OffscreenRenderer.h"
#include "engine/ui/RecyclingScrollList.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

constexpr int kSongs = 500;
constexpr int kFrames = 600;        // 10 s at 60 frames per second
constexpr int kFramesPerFlick = 90; // 1.5 s
constexpr int kFlickFrames = 5;
constexpr float kFlickPixels = 200; // per frame, upwards
constexpr double kFrameBudgetMs = 20;

// A folder of 500 distinct covers, made once per run, searched after the game's own roots.
struct CoverArt {
    fs::path root = fs::temp_directory_path() / fmt::format("beatroad-bench-covers-{}", ::getpid());
    engine::ResourceRoots roots = engine::ResourceRoots::BuildDefault();
    engine::ServiceScope<engine::ResourceRoots> scope{roots};

    CoverArt() {
        fs::create_directories(root / "BenchCovers");
        for (int i = 0; i < kSongs; ++i) {
            // A cover as a generated one looks: a gradient, rings, a skyline and a stroke.
            const unsigned hue = (static_cast<unsigned>(i) * 2654435761u) & 0xffffff;
            std::ofstream(root / "BenchCovers" / fmt::format("cover-{:03}.svg", i)) << fmt::format(
                R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256">)svg"
                R"svg(<defs><linearGradient id="g" x1="0" y1="0" x2="0" y2="1">)svg"
                R"svg(<stop offset="0" stop-color="#{:06x}"/><stop offset="1" stop-color="#101030"/>)svg"
                R"svg(</linearGradient></defs><rect width="256" height="256" fill="url(#g)"/>)svg"
                R"svg(<circle cx="128" cy="110" r="{}" fill="none" stroke="#ffffff" stroke-width="6"/>)svg"
                R"svg(<circle cx="128" cy="110" r="{}" fill="#ffd040" fill-opacity="0.7"/>)svg"
                R"svg(<path d="M0 256 L0 190 L40 190 L40 150 L80 150 L80 {} L120 {} L120 170 L170 170 )svg"
                R"svg(L170 130 L210 130 L210 180 L256 180 L256 256 Z" fill="#202040"/>)svg"
                R"svg(<path d="M20 40 Q128 {} 236 40" fill="none" stroke="#ff60c0" stroke-width="4"/></svg>)svg",
                hue, 50 + i % 30, 20 + i % 25, 100 + i % 50, 100 + i % 50, 10 + i % 80);
        }
        roots.AddRoot(root);
    }
    ~CoverArt() {
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }
};

std::shared_ptr<game::SongTable> BenchTable() {
    auto table = std::make_shared<game::SongTable>();
    game::SongTable::Mod pack{"Bench Pack", {}};
    for (int i = 0; i < kSongs; ++i) {
        game::Song song;
        song.SetName(fmt::format("bench-song-{:03}", i));
        song.nameSong = fmt::format("Bench Song Number {:03}", i);
        song.icon = fmt::format("BenchCovers/cover-{:03}", i);
        pack.songs.push_back(std::make_shared<const game::Song>(std::move(song)));
    }
    table->mod = {pack, {"New Hot", {}}, {"Soon", {pack.songs.front()}}};
    return table;
}

void BM_SongMenuFlingDrawn(benchmark::State& state) {
    CoverArt covers;
    engine::HeadlessHost host(engine::HeadlessHost::Options{.screenSize = {1080, 1920}});
    game::FixedWallClock clock{game::DateTime::UnixEpochTicks + 20'000 * game::DateTime::TicksPerDay};
    engine::ServiceScope<game::WallClock> clockScope{clock};
    game::UiFactory ui(host.GetScene());
    engine::GameObject& canvas = ui.Canvas();
    game::SongMenuPage page = game::SongMenuBuilder::Build(ui, canvas, BenchTable());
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
        longest = std::max(longest, ms);
        total += ms;
        if (ms > kFrameBudgetMs) ++overBudget;
        ++frame;
    }
    if (const char* shot = std::getenv("BEATROAD_BENCH_SHOT")) renderer.Render().SavePng(shot);
    state.counters["mean ms"] = total / frame;
    state.counters["longest ms"] = longest;
    state.counters["frames over 20 ms"] = overBudget;
    state.counters["cards passed"] = list.Position() / game::SongMenu::ItemHeight;
    if (longest > kFrameBudgetMs) {
        static std::string message; // outlives the report that reads it
        message = fmt::format("{} frames took longer than 20 ms (longest {:.1f} ms, mean {:.2f} ms)", overBudget,
                              longest, total / frame);
        state.SkipWithError(message.c_str());
    }
}
BENCHMARK(BM_SongMenuFlingDrawn)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(kFrames);

} // namespace

BENCHMARK_MAIN();
