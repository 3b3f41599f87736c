// beatroad-tool simulate: plays a level of a song headless, the way a player reaches it —
// through the menu's level navigation (downloads included), a tap to start, steering by the
// pointer (the catch bot, or no touch at all), and the result popup's way back to the menu —
// and prints what happened as one JSON object. The store under --data is the real one, so
// consecutive runs see earlier progress.
#include "CatchBot.h"
#include "ToolCommand.h"

#include "game/catalogue/DifficultEx.h"
#include "game/catalogue/LevelManager.h"
#include "game/gameplay/ArrowManager.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/LosePopup.h"
#include "game/gameplay/WinPopup.h"
#include "game/menu/StartRequest.h"
#include "game/progress/DataManager.h"
#include "game/scenes/GameScenes.h"
#include "game/common/RunningWallClock.h"
#include "game/common/SoundManager.h"

#include "engine/assets/WritableFolder.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/platform/HeadlessHost.h"
#include "engine/store/SqliteStore.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <iostream>
#include <memory>
#include <optional>

namespace tool {
namespace {

struct SimulateArguments {
    std::string dataFolder;
    std::string song;
    std::string difficulty = "easy";
    std::string bot = "catch";
    uint32_t seed = 1;
    bool log = false;
};

// Frames at 60 per second: long enough for the longest song, its downloads and the popups.
constexpr int kMaxFrames = 60 * 60 * 6;

// The level's popup of type T, shown or not; the level scene holds one of each.
template <typename T>
engine::Handle<T> LevelPopup() {
    return engine::Handle<T>(engine::ActiveScene().FindObjectOfType<T>(true));
}

template <typename T>
T* Shown(const engine::Handle<T>& popup) {
    T* shown = popup.Get();
    return shown && shown->GetGameObject().ActiveInHierarchy() ? shown : nullptr;
}

bool InLevel() { return engine::Scenes().ActiveSceneName() == game::LevelManager::GameplayScene; }

game::GameManager* Level() { return engine::ActiveScene().FindObjectOfType<game::GameManager>(); }

int Simulate(const SimulateArguments& a) {
    std::optional<game::DifficultType> difficulty = game::DifficultEx::FromName(
        a.difficulty.empty() ? "" : std::string(1, static_cast<char>(std::toupper(a.difficulty[0]))) + a.difficulty.substr(1));
    if (!difficulty) return Fail("unknown difficulty \"" + a.difficulty + "\" (easy, normal or hard)");
    if (a.bot != "catch" && a.bot != "idle") return Fail("unknown bot \"" + a.bot + "\" (catch or idle)");
    if (a.dataFolder.empty()) return Fail("--data DIR is required");

    nlohmann::json log = nlohmann::json::array();
    std::unique_ptr<engine::LogCapture> capture;
    if (a.log) capture = std::make_unique<engine::LogCapture>();

    engine::WritableFolder folder = engine::WritableFolder::FromOption(a.dataFolder);
    engine::ServiceScope<engine::WritableFolder> folderScope(folder);
    engine::HeadlessHost host({.framesPerSecond = 60, .seed = a.seed, .screenSize = {1080, 1920}});
    // The wall clock runs on with the run's simulated time from the moment the tool gives.
    game::RunningWallClock wallClock(engine::Service<game::WallClock>::Get().UtcTicks(),
                                     host.GetEngine().Time().RealClock());
    engine::ServiceScope<game::WallClock> wallClockScope(wallClock);
    auto store = std::make_unique<engine::SqliteStore>(engine::SqliteStore::PathIn(folder.Path()));
    if (!store->IsPersistent()) return Fail("cannot open the store in " + folder.Path().string());
    host.GetEngine().SetStore(std::move(store));
    const bool tutorial = !game::DataManager::Tutorial();

    game::GameScenes::Register(host.GetEngine());
    game::PendingStartRequest() = game::StartRequest{a.song, *difficulty};
    host.GetEngine().Scenes().LoadSceneNow(game::GameScenes::FirstScene());

    // The level opens once its assets are ready; then it waits 0.5 s for the tap.
    if (!host.StepUntil([] { return InLevel() && Level(); }, 60 * 120))
        return Fail("the level of \"" + a.song + "\" did not open" +
                    (game::LevelManager::Instance().Failed() ? " (a download failed)" : ""));
    host.Step(40);
    if (!Level()->LoadError().empty()) return Fail(Level()->LoadError());
    host.Tap({540, 1400});
    host.Step(2);

    CatchBot bot(host);
    std::string result;
    int reward = 0;
    float musicSeconds = 0;
    const std::vector<game::NoteData>& timeline = game::ArrowManager::Instance().noteData;
    const int notes = static_cast<int>(timeline.size());
    const int playerNotes = static_cast<int>(
        std::count_if(timeline.begin(), timeline.end(), [](const game::NoteData& note) { return note.mustHit; }));
    int score = 0;
    // Looked up once: the level lives until the result popup leads back to the menu.
    const engine::Handle<game::GameManager> levelHandle(Level());
    const engine::Handle<game::WinPopup> winPopup = LevelPopup<game::WinPopup>();
    const engine::Handle<game::LosePopup> losePopup = LevelPopup<game::LosePopup>();
    for (int frame = 0; frame < kMaxFrames && result.empty(); ++frame) {
        if (a.bot == "catch") bot.Steer(*levelHandle);
        host.Step();
        game::GameManager* level = levelHandle.Get();
        if (!level) break;
        score = level->currentScore;
        if (level->isPlay) musicSeconds = game::SoundManager::Instance().MusicTime();
        if (game::WinPopup* win = Shown(winPopup)) {
            result = "win";
            reward = win->coin;
            win->BackToMenu();
        } else if (game::LosePopup* lose = Shown(losePopup)) {
            result = "lose";
            lose->NoThanks();
        }
    }
    if (result.empty()) return Fail("the level of \"" + a.song + "\" did not end");
    host.Step(2);  // back in the menu

    std::shared_ptr<const game::Song> song = game::LevelManager::Instance().currentSong;
    nlohmann::json out = {{"result", result},
                          {"score", score},
                          {"reward", result == "win" ? reward : 0},
                          {"diamonds", game::DataManager::Diamond()},
                          {"bestScore", song ? song->Score() : 0},
                          {"notes", notes},
                          {"playerNotes", playerNotes},
                          {"tutorial", tutorial},
                          {"frames", host.FramesRun()},
                          {"musicSeconds", musicSeconds}};
    if (capture) {
        for (const engine::LogLine& line : capture->Lines()) log.push_back(line.text);
        out["log"] = log;
    }
    std::cout << out.dump() << "\n";
    return 0;
}

ToolAction SetUpSimulateCommand(CLI::App& command) {
    auto arguments = std::make_shared<SimulateArguments>();
    command.add_option("--data", arguments->dataFolder, "Persistent folder of the run (the real store)")->required();
    command.add_option("--song", arguments->song, "The song's name (e.g. \"Sunny Sidewalk\") or asset name")->required();
    command.add_option("--difficulty", arguments->difficulty, "easy, normal or hard");
    command.add_option("--bot", arguments->bot, "catch: strike player arrows and dodge the opponent's; idle: never touch");
    command.add_option("--seed", arguments->seed, "Seed of the engine's random generator");
    command.add_flag("--log", arguments->log, "Add the engine's log lines to the output");
    return [arguments] {
        // The tool prints JSON on stdout; keep the engine's log off stderr unless it is an error.
        engine::Log::SetMinimumEchoLevel(engine::LogLevel::Error);
        return Simulate(*arguments);
    };
}

ToolCommand simulateCommand{"simulate", "Play a level headless with a steering bot and print the result as JSON",
                            SetUpSimulateCommand};

} // namespace
} // namespace tool
