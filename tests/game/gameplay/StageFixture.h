#pragma once
// A small stage for headless tests of arrows: four lanes at x = -3, -1, 1, 3 whose spawn
// points stand 30 units up the road, an arrow template and the two burst templates, the
// arrow manager with one flat thinning curve, music of a known length on the null audio
// backend, and a stand-in level controller that counts what the stage reports.

#include "game/common/SoundManager.h"
#include "game/gameplay/ArrowManager.h"
#include "game/gameplay/ArrowModel.h"
#include "game/gameplay/LevelController.h"
#include "game/gameplay/SplitArrow.h"
#include "game/progress/DataManager.h"

#include "engine/audio/WavWriter.h"
#include "engine/platform/HeadlessHost.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace game::test {

class FakeLevel : public engine::Component, public LevelController {
public:
    int scores = 0;
    int losses = 0;
    std::vector<ArrowDirection> poses;

    void Awake() override {
        BecomeCurrent(*this);
        onEnemyClick.Set([this](ArrowDirection d) { poses.push_back(d); });
    }
    void OnDestroy() override { StopBeingCurrent(*this); }
    void AddScore() override { ++scores; }
    void Lose() override { ++losses; }
    Buc* GetBuc() override { return nullptr; }
};

// One note: time in ms, lane, owner.
struct ChartNote {
    float ms;
    int lane;
    bool player;
};

// A chart with one section per note, so owners can mix.
inline std::string Chart(const std::vector<ChartNote>& notes) {
    std::string sections;
    for (const ChartNote& n : notes) {
        if (!sections.empty()) sections += ",";
        sections += fmt::format(R"({{"sectionNotes":[[{},{},0]],"mustHitSection":{}}})", n.ms, n.lane, n.player);
    }
    return R"({"song":{"notes":[)" + sections + "]}}";
}

struct StageFixture {
    static constexpr float kLaneX[4] = {-3, -1, 1, 3};
    static constexpr float kSpawnZ = 30;

    engine::HeadlessHost host;
    FakeLevel* level = nullptr;
    ArrowManager* manager = nullptr;
    engine::PrefabRef arrowPrefab;
    engine::PrefabRef splitPrefab[2];

    // Distinct looks per lane and kind, so a test sees which one an arrow wears.
    static ArrowLook Look(int lane, const char* kind) {
        return {engine::MakeSprite(fmt::format("look {} {}", lane, kind), {256, 256}),
                engine::MakeSprite(fmt::format("look {} {} plain", lane, kind), {160, 160})};
    }

    explicit StageFixture(engine::HeadlessHost::Options options = {}) : host(options) {
        DataManager::SetTutorial(true);
        engine::Scene& scene = host.GetScene();
        engine::Scene::AwakeBatch batch(scene);
        level = &scene.CreateObject("level").AddComponent<FakeLevel>();
        arrowPrefab = engine::MakePrefab("Arrow", [](engine::GameObject& root) {
            root.SetTag("Arrow");
            ArrowModel& model = root.AddComponent<ArrowModel>();
            engine::GameObject& holder = root.GetScene().CreateObject("look holder", &root.GetTransform());
            engine::GameObject& look = root.GetScene().CreateObject("look", &holder.GetTransform());
            model.look = &look.AddComponent<engine::SpriteRenderer>();
        });
        for (int i = 0; i < 2; ++i)
            splitPrefab[i] =
                engine::MakePrefab(i == 0 ? "Split sideways" : "Split upright", [](engine::GameObject& root) {
                    SplitArrow& split = root.AddComponent<SplitArrow>();
                    split.left = &root.GetScene().CreateObject("left", &root.GetTransform());
                    split.right = &root.GetScene().CreateObject("right", &root.GetTransform());
                    split.left->GetTransform().SetLocalPosition({-0.25f, 0, 0});
                    split.right->GetTransform().SetLocalPosition({0.25f, 0, 0});
                    split.renderers.push_back(&split.left->AddComponent<engine::BodyRenderer>(engine::BodyShape::Quad));
                    split.renderers.push_back(
                        &split.right->AddComponent<engine::BodyRenderer>(engine::BodyShape::Quad));
                });
        manager = &scene.CreateObject("arrows").AddComponent<ArrowManager>();
        for (int lane = 0; lane < 4; ++lane) {
            engine::GameObject& point = scene.CreateObject(fmt::format("lane {}", lane));
            point.GetTransform().SetPosition({kLaneX[lane], 0, kSpawnZ});
            manager->dataArrow[static_cast<size_t>(lane)] = {engine::Color(0.1f * lane, 1, 0), Look(lane, "player"),
                                                             Look(lane, "opponent"), static_cast<ArrowDirection>(lane),
                                                             &point};
        }
        manager->enemyHit.color = engine::Color(0.5f, 0, 0.5f);
        manager->arrow = arrowPrefab;
        manager->splitArrow = {splitPrefab[0], splitPrefab[1]};
        SetFlatCurve(0.5f);
    }

    // A curve that is v over the whole song: the ignore point sits at -4 + 8v.
    void SetFlatCurve(float v) { manager->curve = {engine::AnimationCurve::Linear(0, v, 1, v)}; }

    // Loads the chart and starts the music (a tone of `seconds`) and the scheduler.
    void Start(const std::vector<ChartNote>& notes, float duration, bool optimize = false, float seconds = 30) {
        StartChart(Chart(notes), duration, optimize, seconds);
    }
    void StartChart(const std::string& chart, float duration, bool optimize, float seconds) {
        auto error = manager->Init({DifficultType::Easy, duration}, chart, optimize);
        ASSERT_FALSE(error) << *error;
        auto tone = engine::WavWriter::Tone(seconds, 8000);
        SoundManager::Instance().PlayMusic(engine::AudioClip::LoadMemory("song", tone).clip, false);
        manager->Play();
    }

    // Active arrows: those in the pool are inactive.
    std::vector<ArrowModel*> ArrowsInFlight() {
        std::vector<ArrowModel*> arrows;
        host.GetScene().FindObjectsOfType(arrows);
        return arrows;
    }
};

} // namespace game::test
