// beatroad-tool simulate: plays a level of a song headless, the way a player reaches it —
// through the menu's level navigation (downloads included), a tap to start, steering by the
// pointer (the catch or the human steering bot, or no touch at all), and the result popup's way back to the menu —
// and prints what happened as one JSON object. The store under --data is the real one, so
// consecutive runs see earlier progress.
//
// With --script the script's steps are the only input from the first frame on, the tap that
// starts the level included: taps on buttons by label, keys and pointer strokes at simulated
// times, or a recording of a play (beatroad --record) replayed frame by frame with its time
// steps and music times. A result popup the script leaves alone once it has run out is
// closed the bot's way.
#include "SteeringBot.h"
#include "ToolCommand.h"

#include "game/catalogue/DifficultEx.h"
#include "game/catalogue/LevelManager.h"
#include "game/catalogue/SongFinder.h"
#include "game/common/RunningWallClock.h"
#include "game/common/SoundManager.h"
#include "game/gameplay/ArrowManager.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/LosePopup.h"
#include "game/gameplay/WinPopup.h"
#include "game/menu/StartRequest.h"
#include "game/progress/DataManager.h"
#include "game/scenes/GameScenes.h"

#include "engine/ads/SimulatedAdNetwork.h"
#include "engine/ads/SimulatedMediationSdk.h"
#include "engine/assets/WritableFolder.h"
#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/platform/HeadlessHost.h"
#include "engine/platform/ScriptPlayer.h"
#include "engine/store/SqliteStore.h"
#include "engine/time/FrameTime.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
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
    bool botGiven = false;
    std::string script;
    uint32_t seed = 1;
    bool log = false;
    std::string ads = "none";    // none, watch, close or fail
    std::string onLose = "quit"; // revive or quit
    std::string onWin = "claim"; // claim or x5
};

// The ad networks of a run: none at all, or the simulated ones where every full-screen ad is
// ready (1 s loads) and then watched to its end, closed after 1 s, or failing to show.
void InstallAdNetworks(engine::HeadlessHost& host, const std::string& mode) {
    if (mode == "none") return;
    engine::SimulatedAdSettings settings;
    settings.seed = 1;
    if (mode == "close") settings.viewerClosesAfterSeconds = 1;
    if (mode == "fail") settings.displayFailureRate = 1;
    engine::Engine& engine = host.GetEngine();
    engine.SetMediationSdk(std::make_unique<engine::SimulatedMediationSdk>(settings, engine.Ads()));
    engine.SetAdNetworkSdk(std::make_unique<engine::SimulatedAdNetwork>(settings, engine.Ads()));
}

bool AdOnScreen() { return engine::Service<engine::AdScreen>::Get().IsShowing(); }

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

// What a run saw of the level, read after every frame. The level and its popups are looked up
// once when a level scene opens (a restart opens a new one), not searched every frame.
struct LevelWatch {
    std::string result; // "win" or "lose": the last result popup shown
    int reward = 0;
    float musicSeconds = 0;
    int notes = 0;
    int playerNotes = 0;
    int score = 0;
    int revives = 0;
    int pauses = 0;
    int revivesPaid = 0;              // revives of every level of the run (a restart opens a new one)
    bool paidX5 = false;              // the win popup paid its five-fold reward
    bool leftLevel = false;           // out of the level after a result
    bool started = false;             // the level took its start tap
    std::optional<double> earlyTapAt; // seconds of the run: a tap before the level waited for one
    engine::Handle<game::GameManager> level;
    engine::Handle<game::WinPopup> winPopup;
    engine::Handle<game::LosePopup> losePopup;

    // The level's controller once its scene is open; null before and after.
    game::GameManager* Attach() {
        if (game::GameManager* open = level.Get()) return open;
        if (!InLevel() || !(level = engine::Handle<game::GameManager>(Level())).Get()) return nullptr;
        winPopup = LevelPopup<game::WinPopup>();
        losePopup = LevelPopup<game::LosePopup>();
        revives = 0; // a new level counts its own
        return level.Get();
    }

    // The chart is read a few frames after the level opens: counted once it is there.
    void CountNotes() {
        const std::vector<game::NoteData>& timeline = game::ArrowManager::Instance().noteData;
        if (static_cast<int>(timeline.size()) == notes) return;
        notes = static_cast<int>(timeline.size());
        playerNotes = static_cast<int>(
            std::count_if(timeline.begin(), timeline.end(), [](const game::NoteData& note) { return note.mustHit; }));
    }

    // Rewards paid for watched ads, read where they are paid: the level's revives and the win
    // popup's five-fold reward.
    int RewardsPaid() const { return revivesPaid + (paidX5 ? 1 : 0); }

    void Observe() {
        game::GameManager* open = Attach();
        if (open) started = started || open->TapTaken();
        if (!started && !earlyTapAt && engine::GetInput().PointerWentDown() && !(open && open->WaitsForTap()))
            earlyTapAt = engine::Time().RealtimeSinceStartup();
        if (!open) {
            leftLevel = !result.empty();
            return;
        }
        CountNotes();
        score = open->currentScore;
        if (open->Revives() > revives) revivesPaid += open->Revives() - revives;
        revives = open->Revives();
        pauses = open->Pauses();
        if (open->isPlay) musicSeconds = game::SoundManager::Instance().MusicTime();
        if (game::WinPopup* win = winPopup.Get()) paidX5 = paidX5 || win->PaidX5();
        if (game::WinPopup* win = Shown(winPopup)) {
            result = "win";
            reward = win->coin;
        } else if (Shown(losePopup)) {
            result = "lose";
        }
    }

    // The level waits for a start tap that no input to come will give.
    bool WaitsInVain(const engine::ScriptPlayer& player) const {
        const game::GameManager* open = level.Get();
        return player.Finished() && open && open->WaitsForTap();
    }

    // Why a run that saw no result went wrong, for its error line.
    std::string NoResult(const std::string& song) const {
        if (!started && earlyTapAt)
            return fmt::format("the level of \"{}\" did not start: the tap at {:.2f} s came while the level was "
                               "loading, and a level waits for its start tap only once it has loaded",
                               song, *earlyTapAt);
        if (!started) return "the level of \"" + song + "\" did not start: no tap came once it waited for one";
        return "the level of \"" + song + "\" did not end";
    }

    // What the bot does with a shown result popup once no ad is on screen: asks once for the
    // revive or the five-fold reward when told to, and otherwise (or when that ad paid nothing)
    // leaves for the menu. True once the level is being left.
    bool AnswerResult(const SimulateArguments& a) {
        if (AdOnScreen()) return false;
        if (game::WinPopup* win = Shown(winPopup)) {
            if (!win->canClaim) return true; // paid: the popup returns to the menu by itself
            if (a.onWin == "x5" && !askedX5) {
                askedX5 = true;
                win->ClaimX5(nullptr);
                return false;
            }
        } else if (game::LosePopup* lose = Shown(losePopup); lose && level && level->HeroIsDead()) {
            // One request per death: revives counts the deaths already revived.
            if (a.onLose == "revive" && reviveAskedAt != revives) {
                reviveAskedAt = revives;
                lose->Revive();
                return false;
            }
        } else {
            return false; // revived: the level goes on
        }
        CloseResult();
        return true;
    }
    bool askedX5 = false;
    int reviveAskedAt = -1; // the revive count when the last revive was asked for

    // Leaves a shown result popup the way the bot does: back to the menu, no revive.
    void CloseResult() const {
        if (game::WinPopup* win = Shown(winPopup))
            win->BackToMenu();
        else if (game::LosePopup* lose = Shown(losePopup))
            lose->NoThanks();
    }
};

// The bot's run: the level opens, a tap starts it, the bot steers until a result popup.
std::optional<std::string> PlayWithBot(engine::HeadlessHost& host, const SimulateArguments& a, LevelWatch& watch) {
    // The level opens once its assets are ready; then it waits 0.5 s for the tap.
    if (!host.StepUntil([] { return InLevel() && Level(); }, 60 * 120))
        return "the level of \"" + a.song + "\" did not open" +
               (game::LevelManager::Instance().Failed() ? " (a download failed)" : "");
    host.Step(40);
    if (!Level()->LoadError().empty()) return Level()->LoadError();
    host.Tap({540, 1400});
    host.Step(2);
    SteeringBot bot(host, a.bot == "human" ? SteeringBot::Kind::Human : SteeringBot::Kind::Catch);
    game::GameManager* level = watch.Attach();
    bool leaving = false;
    for (int frame = 0; frame < kMaxFrames && level && !leaving; ++frame, level = watch.level.Get()) {
        if (a.bot != "idle") bot.Steer(*level);
        host.Step();
        watch.Observe();
        if (!watch.result.empty()) leaving = watch.AnswerResult(a);
    }
    if (watch.result.empty()) return "the level of \"" + a.song + "\" did not end";
    if (!host.StepUntil([] { return !InLevel(); }, 60 * 10)) return "the level of \"" + a.song + "\" was not left";
    host.Step(2); // back in the menu
    return std::nullopt;
}

// The script's run: a recording's frames first, then frames at 60 per second until the level
// was left after a result.
std::optional<std::string> PlayScript(engine::HeadlessHost& host, engine::ScriptPlayer& player,
                                      const SimulateArguments& a, LevelWatch& watch) {
    engine::Input& input = host.GetInput();
    engine::Audio& audio = *host.GetEngine().GetAudio();
    while (std::optional<engine::ScriptStep> frame = player.NextFrame(input)) {
        audio.ReplayMusicTime(frame->music);
        host.StepBy(std::llround(frame->dt * static_cast<double>(engine::kNanosPerSecond)));
        watch.Observe();
    }
    audio.ReplayMusicTime(std::nullopt);
    if (!player.Error().empty()) return player.Error();
    for (int frame = 0; frame < kMaxFrames && !watch.leftLevel; ++frame) {
        if (!player.Feed(input, engine::NanosToSeconds(host.NextStepTime()))) return player.Error();
        if (player.Finished()) watch.CloseResult();
        if (watch.WaitsInVain(player)) break;
        host.Step();
        watch.Observe();
    }
    if (watch.result.empty()) return watch.NoResult(a.song);
    return std::nullopt;
}

// Full-screen ads that went on screen during the run, and the rewards they paid.
nlohmann::json AdsShown(engine::HeadlessHost& host, const LevelWatch& watch) {
    const engine::AdScreen& screen = host.GetEngine().Ads();
    return {{"interstitial", screen.PresentedCount(engine::AdFormat::Interstitial)},
            {"rewarded", screen.PresentedCount(engine::AdFormat::Rewarded)},
            {"appOpen", screen.PresentedCount(engine::AdFormat::AppOpen)},
            {"rewardsPaid", watch.RewardsPaid()}};
}

// The run itself, in a host of its own: on success `out` holds what happened, else the reason.
std::optional<std::string> Run(const SimulateArguments& a, game::DifficultType difficulty,
                               std::optional<engine::ScriptPlayer>& player, engine::WritableFolder& folder,
                               nlohmann::json& out) {
    std::unique_ptr<engine::LogCapture> capture;
    if (a.log) capture = std::make_unique<engine::LogCapture>();
    engine::ServiceScope<engine::WritableFolder> folderScope(folder);
    engine::HeadlessHost host({.framesPerSecond = 60, .seed = a.seed, .screenSize = {1080, 1920}});
    // The wall clock runs on with the run's simulated time from the moment the tool gives.
    game::RunningWallClock wallClock(engine::Service<game::WallClock>::Get().UtcTicks(),
                                     host.GetEngine().Time().RealClock());
    engine::ServiceScope<game::WallClock> wallClockScope(wallClock);
    auto store = std::make_unique<engine::SqliteStore>(engine::SqliteStore::PathIn(folder.Path()));
    if (!store->IsPersistent()) return "cannot open the store in " + folder.Path().string();
    host.GetEngine().SetStore(std::move(store));
    const bool tutorial = !game::DataManager::Tutorial();
    InstallAdNetworks(host, a.ads);

    game::GameScenes::Register(host.GetEngine());
    game::PendingStartRequest() = game::StartRequest{a.song, difficulty};
    host.GetEngine().Scenes().LoadSceneNow(game::GameScenes::FirstScene());

    LevelWatch watch;
    std::optional<std::string> failure = player ? PlayScript(host, *player, a, watch) : PlayWithBot(host, a, watch);
    if (failure) {
        // With --log, what the engine said on the way helps to see why.
        if (capture)
            for (const engine::LogLine& line : capture->Lines()) std::cerr << line.text << "\n";
        return failure;
    }

    std::shared_ptr<const game::Song> song = game::LevelManager::Instance().currentSong;
    out = {{"result", watch.result},
           {"score", watch.score},
           {"reward", watch.result == "win" ? watch.reward : 0},
           {"diamonds", game::DataManager::Diamond()},
           {"bestScore", song ? song->Score() : 0},
           {"notes", watch.notes},
           {"playerNotes", watch.playerNotes},
           {"tutorial", tutorial},
           {"frames", host.FramesRun()},
           {"musicSeconds", watch.musicSeconds},
           {"revives", watch.revives},
           {"paused", watch.pauses},
           {"timeScale", engine::Time().TimeScale()},
           {"ads", AdsShown(host, watch)}};
    if (capture) {
        nlohmann::json log = nlohmann::json::array();
        for (const engine::LogLine& line : capture->Lines()) log.push_back(line.text);
        out["log"] = log;
    }
    return std::nullopt;
}

// The store files a run made, with SQLite's journal files beside them.
void RemoveStore(const std::filesystem::path& store) {
    std::error_code ignored;
    for (const char* suffix : {"", "-wal", "-shm", "-journal"})
        std::filesystem::remove(store.string() + suffix, ignored);
}

int Simulate(const SimulateArguments& a) {
    std::optional<game::DifficultType> difficulty = game::DifficultEx::FromName(
        a.difficulty.empty()
            ? ""
            : std::string(1, static_cast<char>(std::toupper(a.difficulty[0]))) + a.difficulty.substr(1));
    if (!difficulty) return Fail("unknown difficulty \"" + a.difficulty + "\" (easy, normal or hard)");
    if (a.bot != "catch" && a.bot != "human" && a.bot != "idle")
        return Fail("unknown bot \"" + a.bot + "\" (catch, human or idle)");
    if (!a.script.empty() && a.botGiven && a.bot != "idle")
        return Fail("--script plays instead of the bot: use --bot idle or no --bot with it");
    if (a.dataFolder.empty()) return Fail("--data DIR is required");
    if (a.ads != "none" && a.ads != "watch" && a.ads != "close" && a.ads != "fail")
        return Fail("unknown --ads \"" + a.ads + "\" (none, watch, close or fail)");
    if (a.onLose != "revive" && a.onLose != "quit")
        return Fail("unknown --on-lose \"" + a.onLose + "\" (revive or quit)");
    if (a.onWin != "claim" && a.onWin != "x5") return Fail("unknown --on-win \"" + a.onWin + "\" (claim or x5)");
    const game::SongFinder songs = game::SongFinder::FromCatalogue();
    if (!songs.Find(a.song)) return Fail(songs.UnknownNameMessage(a.song));
    std::optional<engine::ScriptPlayer> player;
    if (!a.script.empty()) {
        std::string error;
        std::optional<engine::InputScript> script = engine::InputScript::Load(a.script, error);
        if (!script) return Fail(error);
        player.emplace(std::move(*script));
    }

    engine::WritableFolder folder = engine::WritableFolder::FromOption(a.dataFolder);
    const std::filesystem::path store = engine::SqliteStore::PathIn(folder.Path());
    std::error_code error;
    const bool storeWasThere = std::filesystem::exists(store, error);
    nlohmann::json out;
    if (std::optional<std::string> failure = Run(a, *difficulty, player, folder, out)) {
        // A failed run leaves no store behind where there was none (the host has closed it).
        if (!storeWasThere) RemoveStore(store);
        return Fail(*failure);
    }
    std::cout << out.dump() << "\n";
    return 0;
}

ToolAction SetUpSimulateCommand(CLI::App& command) {
    auto arguments = std::make_shared<SimulateArguments>();
    command.add_option("--data", arguments->dataFolder, "Persistent folder of the run (the real store)")->required();
    command.add_option("--song", arguments->song, "The song's name (e.g. \"Sunny Sidewalk\") or asset name")
        ->required();
    command.add_option("--difficulty", arguments->difficulty, "easy, normal or hard");
    CLI::Option* bot =
        command.add_option("--bot", arguments->bot,
                           "catch: strike player arrows and dodge the opponent's, reading the whole chart; human: the "
                           "same from what is in sight, 0.25 s late and one lane in 0.2 s; idle: never touch");
    command.add_option("--script", arguments->script,
                       "Play this input script (or a recording of beatroad --record) instead of a bot");
    command.add_option("--seed", arguments->seed, "Seed of the engine's random generator");
    command.add_flag("--log", arguments->log, "Add the engine's log lines to the output");
    command.add_option("--ads", arguments->ads,
                       "none: no ad is ever ready; watch: every full-screen ad is ready and watched to the end; "
                       "close: ready but closed early; fail: ready but fails to show");
    command.add_option("--on-lose", arguments->onLose,
                       "revive: ask for a revive by a rewarded ad; quit: back to the menu");
    command.add_option("--on-win", arguments->onWin,
                       "claim: take the reward; x5: ask for five times it by a rewarded ad");
    return [arguments, bot] {
        arguments->botGiven = bot->count() > 0;
        // The tool prints JSON on stdout; keep the engine's log off stderr unless it is an error.
        engine::Log::SetMinimumEchoLevel(engine::LogLevel::Error);
        return Simulate(*arguments);
    };
}

ToolCommand simulateCommand{"simulate", "Play a level headless with a steering bot and print the result as JSON",
                            SetUpSimulateCommand};

} // namespace
} // namespace tool
