// A level's stage as StageBuilder builds it, in the headless host: 100, 300 or 1,000 arrows
// in flight (a note every 60, 20 or 6 ms on 6 s flights; several start in one frame), the hero steering across the lanes with an injected
// finger, striking the player arrows in its way (bursts, hit effects, praise, camera shakes)
// while the opponent's arrows pass it (a grace time without end) and pose the opponent on
// arrival. Measured after the arrows have filled the road: time per whole headless frame
// (every phase of the frame loop: updates, tweens, animators, particles, contacts; no drawing)
// and heap allocations per steady frame (counted with a replaced global operator new).
// Targets: under 0.5 ms per frame, 0 allocations.
#include "support/AllocationCounter.h"

#include "game/common/SoundManager.h"
#include "game/gameplay/ArrowManager.h"
#include "game/gameplay/ArrowModel.h"
#include "game/gameplay/Character.h"
#include "game/gameplay/LevelController.h"
#include "game/gameplay/StageLook.h"
#include "game/progress/DataManager.h"
#include "game/scenes/StageBuilder.h"

#include "engine/audio/WavWriter.h"
#include "engine/platform/Haptics.h"
#include "engine/platform/HeadlessHost.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <cmath>
#include <memory>
#include <string>

namespace {

constexpr float kFlightSeconds = 6;
constexpr int kChartSeconds = 150;
constexpr int kWarmUpFrames = 60 * 9;  // the road fills in one flight and its pass (7.5 s), then the pools settle
constexpr int kFrames = 3000;         // measured frames; the chart outlasts them
// The null audio backend keeps a record of every one-shot for tests. It is grown before the
// level starts to just over half of this (std::vector doubles its capacity), leaving room for
// a strike sound in every later frame, so that its growth is not counted as the stage's.
constexpr int kOneShotRecord = 8192;
constexpr int kOneShotsBefore = kOneShotRecord - kWarmUpFrames - kFrames;
static_assert(kOneShotsBefore > kOneShotRecord / 2);

class BenchLevel : public engine::Component, public game::LevelController {
public:
    int scores = 0;
    int poses = 0;
    void Awake() override {
        BecomeCurrent(*this);
        onEnemyClick.Set([this](game::ArrowDirection) { ++poses; });
    }
    void OnDestroy() override { StopBeingCurrent(*this); }
    void AddScore() override { ++scores; }
    void Lose() override {}
    game::Buc* GetBuc() override { return nullptr; }
};

// A note every `noteMs` on the lanes in turn, two of every three for the player.
std::string Chart(int noteMs) {
    std::string sections;
    for (int i = 0, ms = 500; ms < kChartSeconds * 1000; ++i, ms += noteMs) {
        if (!sections.empty()) sections += ",";
        sections += fmt::format(R"({{"sectionNotes":[[{},{},0]],"mustHitSection":{}}})", ms, (i * 3) % 4, i % 3 != 2);
    }
    return R"({"song":{"notes":[)" + sections + "]}}";
}

// The level in the headless host, with a finger that keeps steering.
struct StageFrame {
    engine::HeadlessHost host;
    BenchLevel* level = nullptr;
    game::Stage stage;
    int frame = 0;

    explicit StageFrame(int noteMs) {
        host.GetEngine().SetHaptics(std::make_unique<engine::NoHaptics>());
        game::DataManager::SetTutorial(true);
        engine::Scene& scene = host.GetScene();
        {
            engine::Scene::AwakeBatch batch(scene);
            level = &scene.CreateObject("Level").AddComponent<BenchLevel>();
            stage = game::StageBuilder::Build(scene, game::StageLook::Plain());
        }
        auto error = stage.arrowManager->Init({game::DifficultType::Easy, kFlightSeconds}, Chart(noteMs), false);
        if (error) throw std::runtime_error(*error);
        auto tone = engine::WavWriter::Tone(kChartSeconds + 10, 8000);
        game::SoundManager::Instance().PlayMusic(engine::AudioClip::LoadMemory("song", tone).clip, false);
        stage.arrowManager->Play();
        stage.character->Run();
        stage.character->invisibleTime = 1e9f;  // opponent arrows pass
        GrowOneShotRecord();
        host.GetInput().QueuePointerDown(Finger());
    }
    static void GrowOneShotRecord() {
        game::SoundManager& sound = game::SoundManager::Instance();
        const engine::AudioClip& splash = sound.GetSoundTable().soundSplash;
        for (int i = 0; i < kOneShotsBefore; ++i) sound.PlayOneShot(splash);
    }

    // The finger sweeps across the screen and back every 2 s.
    engine::Vector2 Finger() const {
        const float phase = static_cast<float>(frame) / 120.0f * 6.2831853f;
        return {540 + 480 * std::sin(phase), 1400};
    }

    void Step() {
        ++frame;
        host.GetInput().QueuePointerMove(Finger());
        host.Step();
    }

    int ArrowsInFlight() const { return static_cast<int>(stage.arrowManager->tween.size()); }
};

// state.range(0): arrows in flight, at least.
void BM_StageFrame(benchmark::State& state) {
    const int arrows = static_cast<int>(state.range(0));
    StageFrame f(static_cast<int>(kFlightSeconds * 1000) / arrows);
    for (int i = 0; i < kWarmUpFrames; ++i) f.Step();
    const int scoresBefore = f.level->scores;
    const int posesBefore = f.level->poses;
    int fewestInFlight = f.ArrowsInFlight();

    const long long allocationsBefore = bench::Allocations();
    int64_t frames = 0;
    for (auto _ : state) {
        f.Step();
        ++frames;
        fewestInFlight = std::min(fewestInFlight, f.ArrowsInFlight());
    }
    const long long allocations = bench::Allocations() - allocationsBefore;
    state.counters["allocs/frame"] = benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(frames));
    state.counters["arrows (fewest)"] = fewestInFlight;
    state.counters["strikes/s"] = static_cast<double>(f.level->scores - scoresBefore) * 60.0 / static_cast<double>(frames);
    state.counters["poses/s"] = static_cast<double>(f.level->poses - posesBefore) * 60.0 / static_cast<double>(frames);
    if (fewestInFlight < arrows) state.SkipWithError("fewer arrows in flight than asked for");
    if (allocations != 0) state.SkipWithError("steady frames allocated");
}
BENCHMARK(BM_StageFrame)->Arg(100)->Arg(300)->Arg(1000)->Unit(benchmark::kMicrosecond)->Iterations(kFrames);

} // namespace

BENCHMARK_MAIN();
