// beatroad: the desktop game. Opens the window, runs the game's scenes on the persistent
// store of the player's data folder, and quits when the window closes.
#include "game/catalogue/AssetPath.h"
#include "game/common/DateTimeText.h"
#include "game/common/RunningWallClock.h"
#include "game/common/SystemWallClock.h"
#include "game/catalogue/DifficultEx.h"
#include "game/menu/StartRequest.h"
#include "game/scenes/GameScenes.h"

#include "engine/ads/SimulatedAdNetwork.h"
#include "engine/ads/SimulatedMediationSdk.h"
#include "engine/assets/Settings.h"
#include "engine/assets/WritableFolder.h"
#include "engine/audio/Audio.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/audio/SdlMixerBackend.h"
#include "engine/core/Log.h"
#include "engine/input/InputRecorder.h"
#include "engine/input/InputScript.h"
#include "engine/platform/Analytics.h"
#include "engine/platform/DesktopHost.h"
#include "engine/platform/Haptics.h"
#include "engine/platform/ScriptPlayer.h"
#include "engine/platform/UrlOpener.h"
#include "engine/store/SqliteStore.h"

#include <CLI/CLI.hpp>

#include <memory>
#include <string>

namespace {

struct Options {
    std::string dataFolder;
    std::string remoteBase;
    std::string song;
    std::string difficulty = "easy";
    int64_t frames = -1;
    std::string screenshot;
    int64_t tapAt = -1;
    std::string now;
    std::string script;
    std::string record;
    bool debugLog = false;
};

void InstallServices(engine::Engine& engine, const engine::WritableFolder& folder) {
    engine.SetStore(std::make_unique<engine::SqliteStore>(engine::SqliteStore::PathIn(folder.Path())));
    std::unique_ptr<engine::AudioBackend> audio = engine::SdlMixerBackend::Open(engine.Time().RealClock());
    if (!audio) {
        engine::Log::Error("beatroad: no audio at all, playing in silence");
        audio = std::make_unique<engine::NullAudioBackend>(engine.Time().RealClock());
    }
    engine.SetAudio(std::make_unique<engine::Audio>(std::move(audio)));
    engine.SetAnalytics(std::make_unique<engine::JsonLinesAnalytics>(folder.Path() / "analytics.jsonl"));
    engine.SetHaptics(std::make_unique<engine::NoHaptics>());  // no haptic device on a desktop
    engine.SetUrlOpener(std::make_unique<engine::SdlUrlOpener>());
}

// "easy", "normal" or "hard", any letter case.
std::optional<game::DifficultType> ParseDifficulty(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (!text.empty()) text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
    return game::DifficultEx::FromName(text);
}

// The system's wall clock, or one that starts at `startUtcTicks` and runs on with real time.
std::unique_ptr<game::WallClock> MakeWallClock(std::optional<int64_t> startUtcTicks, const engine::Clock& realClock) {
    if (!startUtcTicks) return std::make_unique<game::SystemWallClock>();
    return std::make_unique<game::RunningWallClock>(*startUtcTicks, realClock);
}

// --frames takes a whole number of at least 1: a run of no frames, or "until killed", is no
// smoke run.
CLI::Validator FrameCount() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            int64_t frames = 0;
            if (CLI::detail::lexical_cast(text, frames) && frames >= 1) return {};
            return "a number of frames is a whole number of at least 1, not " + text;
        },
        "N>=1");
}

// The UTC moment of a --now text (local time, in the zone of TZ).
std::optional<int64_t> ParseNow(const std::string& text) {
    std::optional<game::DateTime> local = game::DateTimeText::ParseLocal(text);
    return local ? local->ToUtcTicks() : std::nullopt;
}

// Scripted input (--script) and the recording of the run (--record), fed and written between
// frames; false when the run cannot start with them (the reason is printed).
bool SetUpScriptAndRecording(engine::DesktopHost& host, const Options& options,
                             std::unique_ptr<engine::ScriptPlayer>& player, std::unique_ptr<engine::InputRecorder>& recorder) {
    if (!options.script.empty()) {
        std::string error;
        std::optional<engine::InputScript> script = engine::InputScript::Load(options.script, error);
        if (!script) {
            std::fprintf(stderr, "error: %s\n", error.c_str());
            return false;
        }
        player = std::make_unique<engine::ScriptPlayer>(std::move(*script));
    }
    if (!options.record.empty()) {
        recorder = std::make_unique<engine::InputRecorder>(options.record);
        if (!recorder->IsOpen()) {
            std::fprintf(stderr, "error: cannot write the recording %s\n", options.record.c_str());
            return false;
        }
    }
    engine::Engine& engine = host.GetEngine();
    host.SetBeforeFrame([&engine, &player, &recorder](int64_t, engine::Nanos now) {
        engine::Input& input = engine.GetInput();
        const double seconds = engine::NanosToSeconds(now);
        if (player && !player->Feed(input, seconds)) {
            std::fprintf(stderr, "error: %s\n", player->Error().c_str());
            return false;
        }
        if (recorder) recorder->RecordEvents(input.QueuedEvents(), seconds, input.ScreenSize());
        return true;
    });
    if (recorder)
        host.SetAfterFrame([&engine, &recorder](int64_t frame, engine::Nanos now, engine::Nanos delta) {
            recorder->RecordFrame(frame, engine::NanosToSeconds(now), engine::NanosToSeconds(delta),
                                  engine.GetAudio()->MusicTime());
        });
    return true;
}

// There is no ad SDK on a desktop: the simulated networks serve the ads, tuned by the
// settings file ("adsFillRate", "adsLoadSeconds", ...), and show them on the ad overlay.
void InstallAdNetworks(engine::Engine& engine, const engine::Settings& settings) {
    const engine::SimulatedAdSettings ads = engine::SimulatedAdSettings::FromSettings(settings);
    engine.SetMediationSdk(std::make_unique<engine::SimulatedMediationSdk>(ads, engine.Ads()));
    engine.SetAdNetworkSdk(std::make_unique<engine::SimulatedAdNetwork>(ads, engine.Ads()));
}

} // namespace

int main(int argc, char** argv) {
    CLI::App app{"beatroad: a rhythm-action game"};
    Options options;
    app.add_option("--data", options.dataFolder, "Folder of saved progress and downloads (default: the XDG data folder)");
    app.add_option("--remote-base", options.remoteBase, "Base address of the song archives (a file server's Android/ folder)");
    app.add_option("--song", options.song, "Start a level of this song (its name, e.g. \"Sunny Sidewalk\")");
    app.add_option("--difficulty", options.difficulty, "easy, normal or hard (with --song)");
    app.add_option("--frames", options.frames, "Quit after this many frames (smoke runs; at least 1)")
        ->check(FrameCount());
    app.add_option("--screenshot", options.screenshot, "Save the last frame as a PNG (with --frames; works offscreen)");
    app.add_option("--tap-at", options.tapAt, "Tap the middle of the screen at this frame (e.g. to start a level)");
    app.add_option("--now", options.now,
                   "Start the wall clock at this local moment (YYYY-MM-DDTHH:MM:SS, zone of TZ); it then runs on");
    app.add_option("--script", options.script,
                   "Feed this input script (JSON lines or an array of steps: taps by button label, keys, pointer) into the game");
    app.add_option("--record", options.record, "Write every input of the run and each frame's step and music time to this file");
    app.add_flag("--debug-log", options.debugLog, "Also print the game's debug traces on stderr");
    CLI11_PARSE(app, argc, argv);
    if (options.debugLog) engine::Log::SetMinimumEchoLevel(engine::LogLevel::Debug);

    std::optional<game::DifficultType> difficulty = ParseDifficulty(options.difficulty);
    if (!difficulty) {
        std::fprintf(stderr, "error: unknown difficulty \"%s\" (easy, normal or hard)\n", options.difficulty.c_str());
        return 1;
    }
    std::optional<int64_t> start = options.now.empty() ? std::nullopt : ParseNow(options.now);
    if (!options.now.empty() && !start) {
        std::fprintf(stderr, "error: --now wants a local date-time YYYY-MM-DDTHH:MM:SS, not \"%s\"\n", options.now.c_str());
        return 1;
    }
    if (!options.song.empty()) game::PendingStartRequest() = game::StartRequest{options.song, *difficulty};

    engine::WritableFolder folder = engine::WritableFolder::FromOption(options.dataFolder);
    engine::ServiceScope<engine::WritableFolder> folderScope(folder);
    engine::Settings settings = engine::Settings::Load(engine::Settings::FileIn(folder.Path()));
    if (!options.remoteBase.empty()) game::AssetPath::SetRemoteBase(settings, options.remoteBase);
    engine::ServiceScope<engine::Settings> settingsScope(settings);

    engine::DesktopHost host({.screenshotPath = options.screenshot, .maxFrames = options.frames});
    if (!host.IsOpen()) return 1;
    engine::Engine& engine = host.GetEngine();
    if (options.tapAt >= 0) host.ScheduleTap(options.tapAt, engine.GetInput().ScreenSize() * 0.5f);
    InstallServices(engine, folder);
    InstallAdNetworks(engine, settings);
    std::unique_ptr<game::WallClock> wallClock = MakeWallClock(start, engine.Time().RealClock());
    engine::ServiceScope<game::WallClock> wallClockScope(*wallClock);
    std::unique_ptr<engine::ScriptPlayer> player;
    std::unique_ptr<engine::InputRecorder> recorder;
    if (!SetUpScriptAndRecording(host, options, player, recorder)) return 1;
    game::GameScenes::Register(engine);
    engine.Scenes().LoadSceneNow(game::GameScenes::FirstScene());
    engine::Log::Info("beatroad: data in {}", folder.Path().string());
    return host.Run();
}
