// beatroad in a browser page: the same game as the desktop's on the browser host. The page
// (shell.js) turns its URL parameters into the command line: ?script=, ?now=, ?data=, ?song=
// and ?difficulty= as the desktop's --script, --now, --data, --song and --difficulty, and the
// song archives come from the site's own file-server tree unless ?remote= names another.
// The data folder is a folder of the page's persistent storage (WebHost.h).
#include "app/common/GameLaunch.h"

#include "game/catalogue/AssetPath.h"
#include "game/catalogue/LevelManager.h"
#include "game/catalogue/Loading.h"
#include "game/common/GlobalData.h"
#include "game/common/SoundManager.h"
#include "game/gameplay/Character.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/LosePopup.h"
#include "game/gameplay/WinPopup.h"
#include "game/menu/FakeLoading.h"
#include "game/progress/DataManager.h"
#include "game/scenes/GameScenes.h"

#include "engine/core/Log.h"
#include "engine/platform/WebHost.h"

#include <nlohmann/json.hpp>

#include <CLI/CLI.hpp>

#include <memory>
#include <string>

namespace {

template <typename T>
bool Shown() {
    T* popup = engine::ActiveScene().FindObjectOfType<T>(true);
    return popup && popup->GetGameObject().ActiveInHierarchy();
}

// The page's test hook: the scene, whether start-up (the loading screen) is over, whether a
// full-screen ad covers it; while a level is open its score, music time and the hero's lane
// (0 to 3, left to right); the last result popup seen ("win" or "lose"), the diamonds; the
// menu's loading screen label while it is there ("50%", "Tap to start"); the song's loading
// popup message while it shows (why a download failed, or empty). Made when the page asks,
// never per frame.
class StatusReport {
public:
    std::string Make(engine::Engine& engine) {
        nlohmann::json status = {{"scene", engine.Scenes().ActiveSceneName()},
                                 {"frames", engine.Time().FrameCount()},
                                 {"diamonds", game::DataManager::Diamond()},
                                 {"audioLocked", engine.GetAudio()->Backend().IsLockedUntilGesture()},
                                 {"started", game::GlobalData::Instance().IsInit()},
                                 {"adShowing", engine.Ads().IsShowing()}};
        if (engine.Scenes().ActiveSceneName() == game::LevelManager::GameplayScene) {
            if (game::GameManager* level = engine::ActiveScene().FindObjectOfType<game::GameManager>()) {
                status["score"] = score_ = level->currentScore;
                status["playing"] = level->isPlay;
                status["musicSeconds"] = game::SoundManager::Instance().MusicTime();
                if (level->character) status["heroLane"] = level->character->Lane();
            }
            if (Shown<game::WinPopup>())
                result_ = "win";
            else if (Shown<game::LosePopup>())
                result_ = "lose";
        }
        if (const game::FakeLoading* loading = engine::ActiveScene().FindObjectOfType<game::FakeLoading>();
            loading && loading->percent)
            status["loadingScreen"] = loading->percent->GetText();
        if (Shown<game::Loading>()) {
            const game::Loading* loading = engine::ActiveScene().FindObjectOfType<game::Loading>(true);
            status["loadingMessage"] = loading->message ? loading->message->GetText() : "";
        }
        status["lastScore"] = score_;
        status["result"] = result_;
        return status.dump();
    }

private:
    std::string result_;
    int score_ = 0;
};

} // namespace

int main(int argc, char** argv) {
    CLI::App app{"beatroad: a rhythm-action game in the browser"};
    app::LaunchOptions options;
    app::AddLaunchOptions(app, options);
    CLI11_PARSE(app, argc, argv);
    if (options.debugLog) engine::Log::SetMinimumEchoLevel(engine::LogLevel::Debug);
    std::optional<int64_t> start;
    if (!app::ApplyLaunchOptions(options, start)) return 1;
    if (options.dataFolder.empty()) options.dataFolder = std::string(engine::WebHost::PersistentFolder) + "/beatroad";

    // Everything below lives on: the browser keeps calling the frames after main hands them over.
    static engine::WritableFolder folder = engine::WritableFolder::FromOption(options.dataFolder);
    static engine::ServiceScope<engine::WritableFolder> folderScope(folder);
    static engine::Settings settings = engine::Settings::Load(engine::Settings::FileIn(folder.Path()));
    if (!options.remoteBase.empty()) game::AssetPath::SetRemoteBase(settings, options.remoteBase);
    static engine::ServiceScope<engine::Settings> settingsScope(settings);

    static engine::WebHost host({});
    if (!host.IsOpen()) return 1;
    engine::Engine& engine = host.GetEngine();
    app::InstallServices(engine, folder, settings, options);
    static std::unique_ptr<game::WallClock> wallClock = app::MakeWallClock(start, engine.Time().RealClock());
    static engine::ServiceScope<game::WallClock> wallClockScope(*wallClock);
    bool failed = false;
    static std::unique_ptr<engine::ScriptPlayer> player = app::LoadScript(options.script, failed);
    if (failed) return 1;
    host.SetBeforeFrame([&engine](int64_t, engine::Nanos now) { return app::FeedScript(player.get(), engine, now); });
    static StatusReport status;
    host.SetStatusReporter([&engine] { return status.Make(engine); });
    game::GameScenes::Register(engine);
    app::FileStartRequest(options);
    engine.Scenes().LoadSceneNow(game::GameScenes::FirstScene());
    engine::Log::Info("beatroad: data in {}", folder.Path().string());
    host.Run();
}
