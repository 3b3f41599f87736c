#pragma once
// A level's stage as StageBuilder builds it, with a chart dense enough for a given number of
// arrows in flight (a note every 6000/arrows ms on 6 s flights; several may start in one
// frame) and a finger that keeps steering the hero across the lanes, striking the player
// arrows in its way while the opponent's pass it (a grace time without end) and pose the
// opponent on arrival. The native stage benchmark runs it in the headless host; the browser's
// (bench/web) runs the same scene in the page and draws it. Main thread only; times are the
// engine's clocks.

#include "game/common/SoundManager.h"
#include "game/gameplay/ArrowManager.h"
#include "game/gameplay/ArrowModel.h"
#include "game/gameplay/Character.h"
#include "game/gameplay/LevelController.h"
#include "game/gameplay/StageLook.h"
#include "game/progress/DataManager.h"
#include "game/scenes/StageBuilder.h"

#include "engine/audio/WavWriter.h"
#include "engine/platform/Engine.h"
#include "engine/platform/Haptics.h"

#include <fmt/format.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

namespace bench {

class BusyLevel : public engine::Component, public game::LevelController {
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

class BusyStage {
public:
    static constexpr float FlightSeconds = 6;
    static constexpr int ChartSeconds = 150;

    // Builds the stage in the engine's scene and starts it with `music` (a tone of the
    // chart's length when none is given); the finger goes down at once.
    BusyStage(engine::Engine& engine, int arrowsInFlight, const std::filesystem::path& music = {}) {
        engine.SetHaptics(std::make_unique<engine::NoHaptics>());
        game::DataManager::SetTutorial(true);
        engine::Scene& scene = engine.GetScene();
        {
            engine::Scene::AwakeBatch batch(scene);
            level = &scene.CreateObject("Level").AddComponent<BusyLevel>();
            stage = game::StageBuilder::Build(scene, game::StageLook::Plain());
        }
        const int noteMs = static_cast<int>(FlightSeconds * 1000) / arrowsInFlight;
        auto error = stage.arrowManager->Init({game::DifficultType::Easy, FlightSeconds}, Chart(noteMs), false);
        if (error) throw std::runtime_error(*error);
        game::SoundManager::Instance().PlayMusic(
            music.empty() ? engine::AudioClip::LoadMemory("song", engine::WavWriter::Tone(ChartSeconds + 10, 8000)).clip
                          : engine::AudioClip::LoadFile(music).clip,
            false);
        stage.arrowManager->Play();
        stage.character->Run();
        stage.character->invisibleTime = 1e9f; // opponent arrows pass
        engine.GetInput().QueuePointerDown(Finger(engine.GetInput()));
    }

    // Before each frame: the finger's move of that frame.
    void Steer(engine::Input& input) {
        ++frame;
        input.QueuePointerMove(Finger(input));
    }

    int ArrowsInFlight() const { return static_cast<int>(stage.arrowManager->tween.size()); }

    BusyLevel* level = nullptr;
    game::Stage stage;
    int frame = 0;

private:
    // A note every `noteMs` on the lanes in turn, two of every three for the player.
    static std::string Chart(int noteMs) {
        std::string sections;
        for (int i = 0, ms = 500; ms < ChartSeconds * 1000; ++i, ms += noteMs) {
            if (!sections.empty()) sections += ",";
            sections +=
                fmt::format(R"({{"sectionNotes":[[{},{},0]],"mustHitSection":{}}})", ms, (i * 3) % 4, i % 3 != 2);
        }
        return R"({"song":{"notes":[)" + sections + "]}}";
    }

    // The finger sweeps across the screen and back every 2 s (at 60 frames a second), low on
    // the screen: screen pixels of a 1080x1920 reference, scaled to the screen's width.
    engine::Vector2 Finger(const engine::Input& input) const {
        const float phase = static_cast<float>(frame) / 120.0f * 6.2831853f;
        const float scale = input.ScreenWidth() > 0 ? input.ScreenWidth() / 1080.0f : 1.0f;
        return {(540 + 480 * std::sin(phase)) * scale, 1400 * scale};
    }
};

} // namespace bench
