// The tween phase of a level frame: 300 arrows in flight on move tweens, stepped once per
// frame. Measured: time per frame, and heap allocations per frame once the pool has grown
// (must be 0), counted with a replaced global operator new. The churn case also makes and
// ends tweens every frame the way arrows do: an approach move whose completion starts the
// pass move, arrows that leave play killed by target, the hands' weight tween replaced by id.

#include "support/AllocationCounter.h"

#include "engine/core/Scene.h"
#include "engine/core/Service.h"
#include "engine/time/FrameTime.h"
#include "engine/tween/TweenManager.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

constexpr int kArrows = 300;
constexpr int kWarmUpFrames = 240;

// The services of a level, stepped at 60 frames per second.
class Level {
public:
    Level() {
        for (int i = 0; i < kArrows; ++i) {
            engine::GameObject& arrow = scene_.CreateObject("Arrow");
            arrow.GetTransform().SetPosition({static_cast<float>(i % 4) - 1.5f, 0, 40});
            arrows_.push_back(&arrow);
        }
    }

    void Frame() {
        ++frames_;
        time_.BeginFrame(std::llround(static_cast<double>(frames_) * 1e9 / 60));
        tweens_.Update();
    }

    engine::TweenManager& Tweens() { return tweens_; }
    engine::GameObject& Arrow(int i) { return *arrows_[static_cast<size_t>(i)]; }
    int64_t Frames() const { return frames_; }

private:
    engine::Scene scene_;
    engine::FrameTime time_;
    engine::TweenManager tweens_;
    engine::ServiceScope<engine::Scene> sceneScope_{scene_};
    engine::ServiceScope<engine::FrameTime> timeScope_{time_};
    engine::ServiceScope<engine::TweenManager> tweensScope_{tweens_};
    std::vector<engine::GameObject*> arrows_;
    int64_t frames_ = 0;
};

// Runs the timed frames and reports allocations per frame after the warm-up.
// setup_allocs (objects, the pool's growth) shows that the counting operator new is in use.
template <typename FrameStep>
void MeasureFrames(benchmark::State& state, Level& level, long long setupStart, FrameStep step) {
    for (int i = 0; i < kWarmUpFrames; ++i) step();
    long long before = bench::Allocations();
    for (auto _ : state) step();
    long long allocations = bench::Allocations() - before;
    const double frames = static_cast<double>(state.iterations());
    state.counters["setup_allocs"] = static_cast<double>(before - setupStart);
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / frames;
    state.counters["live_tweens"] = level.Tweens().ActiveCount();
    if (allocations != 0) state.SkipWithError("steady tween frames allocated");
}

void BM_Update300Moves(benchmark::State& state) {
    const long long setupStart = bench::Allocations();
    Level level;
    for (int i = 0; i < kArrows; ++i)
        level.Tweens()
            .MoveZ(level.Arrow(i), 0, 2.0f + 0.01f * static_cast<float>(i))
            .SetEase(engine::Ease::Linear)
            .SetLoops(-1, engine::LoopType::Yoyo);
    MeasureFrames(state, level, setupStart, [&] { level.Frame(); });
}
BENCHMARK(BM_Update300Moves);

long long gFlights = 0;

// An arrow's flight: approach to the hero's line, then the pass beyond it from its
// completion, then it is in the air again (a pooled arrow reused).
void Fly(engine::TweenManager& tweens, engine::GameObject& arrow, float duration) {
    ++gFlights;
    arrow.GetTransform().SetPosition({arrow.GetTransform().Position().x, 0, 40});
    tweens.MoveZ(arrow, 0, duration).SetEase(engine::Ease::Linear).OnComplete([&tweens, &arrow, duration] {
        tweens.MoveZ(arrow, -10, duration * 0.25f)
            .SetEase(engine::Ease::Linear)
            .OnComplete([&tweens, &arrow, duration] { Fly(tweens, arrow, duration); });
    });
}

void BM_Update300MovesWithChurn(benchmark::State& state) {
    const long long setupStart = bench::Allocations();
    Level level;
    engine::TweenManager& tweens = level.Tweens();
    // Short flights so that several arrows arrive, pass and restart every frame.
    for (int i = 0; i < kArrows; ++i) Fly(tweens, level.Arrow(i), 0.5f + 0.005f * static_cast<float>(i));
    float weight = 0;
    long long flightsBefore = 0;
    int64_t framesBefore = 0;
    MeasureFrames(state, level, setupStart, [&] {
        if (level.Frames() == kWarmUpFrames) {
            flightsBefore = gFlights;
            framesBefore = level.Frames();
        }
        // One arrow a frame leaves play: its tweens are killed without completing, and it flies again.
        engine::GameObject& hit = level.Arrow(static_cast<int>(level.Frames() % kArrows));
        tweens.Kill(hit);
        Fly(tweens, hit, 0.5f);
        // A swing: the hands' weight tween is replaced by id.
        tweens.Kill("SplashDone");
        tweens.Value(0, 1, 0.25f, [&weight](float w) { weight = w; }).SetId("SplashDone");
        level.Frame();
    });
    state.counters["flights_per_frame"] =
        static_cast<double>(gFlights - flightsBefore) / static_cast<double>(level.Frames() - framesBefore);
    benchmark::DoNotOptimize(weight);
}
BENCHMARK(BM_Update300MovesWithChurn);

} // namespace

BENCHMARK_MAIN();
