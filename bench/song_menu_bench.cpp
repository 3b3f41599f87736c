// The song menu as the menu scene builds it (SongMenuBuilder), in the headless host, listing a
// pack of 500 songs with covers: a finger flicks the list upwards every 1.5 s for 10 s, so the
// list is always dragging or flying and cards scroll into sight and are filled all the time. Measured
// after one pass through the whole list (every card view made, every song's difficulty key
// written once): time per whole headless frame (no drawing) and heap allocations per frame
// (counted with a replaced global operator new); also the most views alive at once against
// the cards in sight. Targets: under 0.2 ms per frame, 0 allocations, views at most the
// visible count + 2 and the cards the list keeps ready beyond each end.
#include "support/AllocationCounter.h"
#include "support/CoveredSongPack.h"

#include "game/catalogue/SongMenu.h"
#include "game/common/FixedWallClock.h"
#include "game/scenes/SongMenuBuilder.h"
#include "game/scenes/UiFactory.h"

#include "engine/platform/HeadlessHost.h"
#include "engine/ui/RecyclingScrollList.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

namespace {

constexpr int kFrames = 600;        // 10 s at 60 frames per second
constexpr int kFramesPerFlick = 90; // 1.5 s
constexpr int kFlickFrames = 5;
constexpr int kWarmUpFlicks = 3;
constexpr float kFlickPixels = 90; // per frame, upwards

struct SongMenuFrame {
    bench::CoveredSongPack songs;
    engine::HeadlessHost host;
    game::FixedWallClock clock{game::DateTime::UnixEpochTicks + 20'000 * game::DateTime::TicksPerDay};
    engine::ServiceScope<game::WallClock> clockScope{clock};
    engine::RecyclingScrollList* list = nullptr;
    int frame = 0;

    SongMenuFrame() {
        game::UiFactory ui(host.GetScene());
        engine::GameObject& canvas = ui.Canvas();
        game::SongMenuPage page = game::SongMenuBuilder::Build(ui, canvas, bench::CoveredSongPack::Table());
        list = page.songMenu->scroll;
        host.Step(2);
    }

    // A flick up the middle of the list at the start of every period, then the fling.
    void Step() {
        const int phase = frame % kFramesPerFlick;
        engine::Input& input = host.GetInput();
        const float y = 1500 - kFlickPixels * static_cast<float>(phase);
        if (phase == 0) input.QueuePointerDown({540, y});
        if (phase > 0 && phase <= kFlickFrames) input.QueuePointerMove({540, y});
        if (phase == kFlickFrames + 1) input.QueuePointerUp({540, y + kFlickPixels});
        host.Step();
        ++frame;
    }

    // Every card once, so that each song has its stored difficulty and each view was made.
    void PassThroughTheList() {
        for (float position = 0; position <= list->MaxPosition(); position += 100) {
            list->SetPosition(position);
            host.Step();
        }
        list->SetPosition(0);
        host.Step();
    }
};

void BM_SongMenuFling(benchmark::State& state) {
    SongMenuFrame f;
    f.PassThroughTheList();
    const int visible = static_cast<int>(std::ceil(f.list->ViewportLength() / game::SongMenu::ItemHeight));
    // Three flicks first: the hit-test buffers of the UI grow to the most cards a press meets.
    for (int i = 0; i < kWarmUpFlicks * kFramesPerFlick; ++i) f.Step();

    int mostLive = f.list->LiveViewCount();
    int stillFrames = 0;
    const float start = f.list->Position();
    const long long allocationsBefore = bench::Allocations();
    for (auto _ : state) {
        f.Step();
        mostLive = std::max(mostLive, f.list->LiveViewCount());
        const bool fingerDown = (f.frame - 1) % kFramesPerFlick <= kFlickFrames; // a press catches the fling
        if (!fingerDown && f.list->Velocity() == 0) ++stillFrames;
    }
    const long long allocations = bench::Allocations() - allocationsBefore;
    state.counters["allocs/frame"] = benchmark::Counter(static_cast<double>(allocations) / kFrames);
    state.counters["live views (most)"] = mostLive;
    state.counters["views made"] = f.list->CreatedViewCount();
    state.counters["cards in sight"] = visible;
    state.counters["units scrolled"] = f.list->Position() - start;
    state.counters["still frames"] = stillFrames;
    if (stillFrames > 0) state.SkipWithError("the list stood still in some frames");
    if (allocations != 0) {
        static std::string message; // outlives the report that reads it
        message = fmt::format("scrolling frames allocated: {} in {} frames", allocations, kFrames);
        state.SkipWithError(message.c_str());
    }
    if (mostLive > visible + 2 + 2 * f.list->readyAhead)
        state.SkipWithError("more views alive than the cards in sight + 2 and those kept ready");
}
BENCHMARK(BM_SongMenuFling)->Unit(benchmark::kMicrosecond)->Iterations(kFrames);

} // namespace

BENCHMARK_MAIN();
