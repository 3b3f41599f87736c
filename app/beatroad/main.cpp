// beatroad: the desktop game. Opens the window, runs the game's scenes on the persistent
// store of the player's data folder, and quits when the window closes.
#include "app/common/GameLaunch.h"

#include "game/catalogue/AssetPath.h"
#include "game/scenes/GameScenes.h"

#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/input/InputRecorder.h"
#include "engine/platform/DesktopHost.h"
#include "engine/platform/WindowPlacement.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <utility>

namespace {

// Options the desktop adds to the shared app::LaunchOptions. A -1 means "not given" and survives
// parsing when the option is absent.
struct DesktopOptions {
    int64_t frames = -1;
    std::string screenshot;
    int64_t tapAt = -1;
    std::string record;
    std::string window; // "WxH"; empty: the remembered size
};

// A window size "WxH" (e.g. 720x1280), each side 1..16000 pixels.
std::optional<std::pair<int, int>> ParseWindowSize(const std::string& text) {
    int width = 0, height = 0;
    char x = 0, rest = 0;
    // The fourth conversion catches trailing text: "720x1280" fills three values and passes,
    // "720x1280p" fills four and "720x" only two, so both are refused.
    if (std::sscanf(text.c_str(), "%d%c%d%c", &width, &x, &height, &rest) != 3 || (x != 'x' && x != 'X'))
        return std::nullopt;
    // %d also reads zero and negative numbers, so "0x720" gets this far and is refused here.
    if (width < 1 || height < 1 || width > engine::WindowPlacement::kLargest ||
        height > engine::WindowPlacement::kLargest)
        return std::nullopt;
    return std::pair{width, height};
}

CLI::Validator WindowSize() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            // CLI11 takes an empty string as success and other text as the error to show. main
            // parses with the same function, so a size accepted here also parses there.
            if (ParseWindowSize(text)) return {};
            return "a window size is WIDTHxHEIGHT in pixels, each 1 to 16000, not " + text;
        },
        "WxH");
}

// --frames takes a whole number of at least 1: a run of no frames, or "until killed", is no
// smoke run.
CLI::Validator FrameCount() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            int64_t frames = 0;
            // The cast fails on text that is no whole number, and the range test refuses 0 and
            // below, so nobody can type the -1 of an absent option.
            if (CLI::detail::lexical_cast(text, frames) && frames >= 1) return {};
            return "a number of frames is a whole number of at least 1, not " + text;
        },
        "N>=1");
}

// Scripted input (--script) and the recording of the run (--record), fed and written between
// frames; false when the run cannot start with them (the reason is printed).
bool SetUpScriptAndRecording(engine::DesktopHost& host, const app::LaunchOptions& options,
                             const DesktopOptions& desktop, std::unique_ptr<engine::ScriptPlayer>& player,
                             std::unique_ptr<engine::InputRecorder>& recorder) {
    bool failed = false;
    player = app::LoadScript(options.script, failed);
    if (failed) return false;
    if (!desktop.record.empty()) {
        recorder = std::make_unique<engine::InputRecorder>(desktop.record);
        if (!recorder->IsOpen()) {
            std::fprintf(stderr, "error: cannot write the recording %s\n", desktop.record.c_str());
            return false;
        }
    }
    engine::Engine& engine = host.GetEngine();
    // The hook refers to main's own player and recorder pointers, not copies, so both must stay
    // alive while the host runs frames.
    host.SetBeforeFrame([&engine, &player, &recorder](int64_t, engine::Nanos now) {
        if (!app::FeedScript(player.get(), engine, now)) return false;
        engine::Input& input = engine.GetInput();
        // Recording follows the feeding of the script, so scripted input lands in the recording
        // together with the player's own.
        if (recorder) recorder->RecordEvents(input.QueuedEvents(), engine::NanosToSeconds(now), input.ScreenSize());
        return true;
    });
    // Set only when there is a recorder, which is why the hook uses it without a null check. It
    // also reads the audio, so InstallServices must come before the first frame.
    if (recorder)
        host.SetAfterFrame([&engine, &recorder](int64_t frame, engine::Nanos now, engine::Nanos delta) {
            recorder->RecordFrame(frame, engine::NanosToSeconds(now), engine::NanosToSeconds(delta),
                                  engine.GetAudio()->MusicTime());
        });
    return true;
}

} // namespace

// Locals are destroyed in reverse order: folder and settings are declared before the host and
// outlive it, while wall clock, player and recorder go first.
int main(int argc, char** argv) {
    CLI::App app{"beatroad: a rhythm-action game"};
    app::LaunchOptions options;
    DesktopOptions desktop;
    app::AddLaunchOptions(app, options);
    app.add_option("--frames", desktop.frames, "Quit after this many frames (smoke runs; at least 1)")
        ->check(FrameCount());
    app.add_option("--screenshot", desktop.screenshot, "Save the last frame as a PNG (with --frames; works offscreen)");
    app.add_option("--tap-at", desktop.tapAt, "Tap the middle of the screen at this frame (e.g. to start a level)");
    app.add_option("--record", desktop.record,
                   "Write every input of the run and each frame's step and music time to this file");
    app.add_option("--window", desktop.window,
                   "Open the window at this size (WIDTHxHEIGHT, e.g. 720x1280) instead of the remembered one")
        ->check(WindowSize());
    // On --help or a bad option this macro returns from main with CLI11's exit code, so nothing
    // below runs.
    CLI11_PARSE(app, argc, argv);
    if (options.debugLog) engine::Log::SetMinimumEchoLevel(engine::LogLevel::Debug);

    std::optional<int64_t> start;
    if (!app::ApplyLaunchOptions(options, start)) return 1;

    engine::WritableFolder folder = engine::WritableFolder::FromOption(options.dataFolder);
    engine::ServiceScope<engine::WritableFolder> folderScope(folder);
    engine::Settings settings = engine::Settings::Load(engine::Settings::FileIn(folder.Path()));
    if (!options.remoteBase.empty()) game::AssetPath::SetRemoteBase(settings, options.remoteBase);
    engine::ServiceScope<engine::Settings> settingsScope(settings);

    engine::DesktopHost::Options hostOptions{.screenshotPath = desktop.screenshot, .maxFrames = desktop.frames};
    // Without --window the text is empty and parses to nothing, so sizeGiven stays unset and the
    // remembered size applies.
    if (std::optional<std::pair<int, int>> size = ParseWindowSize(desktop.window)) {
        std::tie(hostOptions.width, hostOptions.height) = *size;
        hostOptions.sizeGiven = true;
    }
    engine::DesktopHost host(hostOptions);
    if (!host.IsOpen()) return 1;
    engine::Engine& engine = host.GetEngine();
    // Must precede OpenWindow, which needs the store installed here to find the remembered size.
    app::InstallServices(engine, folder, settings, options);
    host.OpenWindow(); // at the size the store remembers
    // The tap point is half the screen size, for example (360, 640) on a 720 by 1280 screen, so it
    // is worked out after the window opens.
    if (desktop.tapAt >= 0) host.ScheduleTap(desktop.tapAt, engine.GetInput().ScreenSize() * 0.5f);
    std::unique_ptr<game::WallClock> wallClock = app::MakeWallClock(start, engine.Time().RealClock());
    engine::ServiceScope<game::WallClock> wallClockScope(*wallClock);
    std::unique_ptr<engine::ScriptPlayer> player;
    std::unique_ptr<engine::InputRecorder> recorder;
    if (!SetUpScriptAndRecording(host, options, desktop, player, recorder)) return 1;
    game::GameScenes::Register(engine);
    // Filed before the first scene loads, so the request is already waiting when a menu looks for
    // it.
    app::FileStartRequest(options);
    engine.Scenes().LoadSceneNow(game::GameScenes::FirstScene());
    engine::Log::Info("beatroad: data in {}", folder.Path().string());
    return host.Run();
}
