// A level's stage as StageBuilder builds it, in the headless host: 100, 300 or 1,000 arrows
// in flight (a note every 60, 20 or 6 ms on 6 s flights; several start in one frame), the hero steering across the
// lanes with an injected finger, striking the player arrows in its way (bursts, hit effects, praise, camera shakes)
// while the opponent's arrows pass it (a grace time without end) and pose the opponent on
// arrival. Measured after the arrows have filled the road: time per whole headless frame
// (every phase of the frame loop: updates, tweens, animators, particles, contacts; no drawing)
// and heap allocations per steady frame (counted with a replaced global operator new).
// Targets: under 0.5 ms per frame, 0 allocations.
// BM_StageFramePaced: the same frames one per display refresh (60 a second), the thread idle
// between them as a game's (or a browser page's) main thread is. Each frame then starts cold
// (caches, and a core that may have slowed down or changed), several times slower than back
// to back; the browser benchmark (scripts/web-bench) compares its page's frames with this.
#include "support/AllocationCounter.h"
#include "support/BusyStage.h"

#include "engine/platform/HeadlessHost.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <thread>

namespace {

constexpr int kWarmUpFrames = 60 * 9; // the road fills in one flight and its pass (7.5 s), then the pools settle
constexpr int kFrames = 3000;         // measured frames; the chart outlasts them
// The null audio backend keeps a record of every one-shot for tests. It is grown before the
// level starts to just over half of this (std::vector doubles its capacity), leaving room for
// a strike sound in every later frame, so that its growth is not counted as the stage's.
constexpr int kOneShotRecord = 8192;
constexpr int kOneShotsBefore = kOneShotRecord - kWarmUpFrames - kFrames;
static_assert(kOneShotsBefore > kOneShotRecord / 2);

// The busy stage in the headless host.
struct StageFrame {
    engine::HeadlessHost host;
    bench::BusyStage stage;

    explicit StageFrame(int arrows) : stage(host.GetEngine(), arrows) { GrowOneShotRecord(); }
    static void GrowOneShotRecord() {
        game::SoundManager& sound = game::SoundManager::Instance();
        const engine::AudioClip& splash = sound.GetSoundTable().soundSplash;
        for (int i = 0; i < kOneShotsBefore; ++i) sound.PlayOneShot(splash);
    }

    void Step() {
        stage.Steer(host.GetInput());
        host.Step();
    }
};

// state.range(0): arrows in flight, at least.
void BM_StageFrame(benchmark::State& state) {
    const int arrows = static_cast<int>(state.range(0));
    StageFrame f(arrows);
    for (int i = 0; i < kWarmUpFrames; ++i) f.Step();
    const int scoresBefore = f.stage.level->scores;
    const int posesBefore = f.stage.level->poses;
    int fewestInFlight = f.stage.ArrowsInFlight();

    const long long allocationsBefore = bench::Allocations();
    int64_t frames = 0;
    for (auto _ : state) {
        f.Step();
        ++frames;
        fewestInFlight = std::min(fewestInFlight, f.stage.ArrowsInFlight());
    }
    const long long allocations = bench::Allocations() - allocationsBefore;
    state.counters["allocs/frame"] = benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(frames));
    state.counters["arrows (fewest)"] = fewestInFlight;
    state.counters["strikes/s"] =
        static_cast<double>(f.stage.level->scores - scoresBefore) * 60.0 / static_cast<double>(frames);
    state.counters["poses/s"] =
        static_cast<double>(f.stage.level->poses - posesBefore) * 60.0 / static_cast<double>(frames);
    if (fewestInFlight < arrows) state.SkipWithError("fewer arrows in flight than asked for");
    if (allocations != 0) state.SkipWithError("steady frames allocated");
}
BENCHMARK(BM_StageFrame)->Arg(100)->Arg(300)->Arg(1000)->Unit(benchmark::kMicrosecond)->Iterations(kFrames);

constexpr int kPacedFrames = 600; // 10 s of frames
constexpr std::chrono::nanoseconds kRefresh{16'666'667};

// state.range(0): arrows in flight, at least. Each iteration's time is its frame's alone,
// on the steady clock; the idle rest of the refresh is not counted.
void BM_StageFramePaced(benchmark::State& state) {
    StageFrame f(static_cast<int>(state.range(0)));
    for (int i = 0; i < kWarmUpFrames; ++i) f.Step();
    auto next = std::chrono::steady_clock::now();
    for (auto _ : state) {
        next += kRefresh;
        std::this_thread::sleep_until(next);
        const auto start = std::chrono::steady_clock::now();
        f.Step();
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
}
BENCHMARK(BM_StageFramePaced)->Arg(300)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(kPacedFrames);

} // namespace

BENCHMARK_MAIN();
