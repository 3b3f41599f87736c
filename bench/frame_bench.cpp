// A frame of the headless host with 1,000 objects each running a trivial per-frame component
// and 300 running tweens: time per frame and heap allocations per steady frame (counted with
// a replaced global operator new). Targets: under 0.1 ms per frame on one core, 0 allocations.
#include "support/AllocationCounter.h"

#include "engine/platform/HeadlessHost.h"
#include "engine/tween/TweenManager.h"

#include <benchmark/benchmark.h>

namespace {

class Spinner : public engine::Component {
public:
    void Update() override { angle += 90.0f * engine::Time().DeltaTime(); }
    float angle = 0;
};

void BM_HeadlessFrame(benchmark::State& state) {
    engine::HeadlessHost host;
    engine::Scene& scene = host.GetScene();
    for (int i = 0; i < 1000; ++i) scene.CreateObject("spinner").AddComponent<Spinner>();
    for (int i = 0; i < 300; ++i) {
        engine::GameObject& arrow = scene.CreateObject("arrow");
        arrow.GetTransform().SetPosition({static_cast<float>(i % 4) * 2 - 3, 0, 30});
        engine::Tweens()
            .MoveZ(arrow, 0, 2.0f + static_cast<float>(i % 7) * 0.1f)
            .SetEase(engine::Ease::Linear)
            .SetLoops(-1, engine::LoopType::Yoyo);
    }
    host.Step(120); // warm up: starts run, lists reach their size

    long long allocationsBefore = bench::Allocations();
    int64_t frames = 0;
    for (auto _ : state) {
        host.Step();
        ++frames;
    }
    long long allocations = bench::Allocations() - allocationsBefore;
    state.counters["allocs/frame"] = benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(frames));
    if (allocations != 0) state.SkipWithError("steady frames allocated");
}
BENCHMARK(BM_HeadlessFrame)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
