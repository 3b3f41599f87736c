// beatroad: the desktop game. Opens the window, runs the game's scenes on the persistent
// store of the player's data folder, and quits when the window closes.
#include "game/scenes/GameScenes.h"

#include "engine/assets/PersistentFolder.h"
#include "engine/audio/Audio.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/audio/SdlMixerBackend.h"
#include "engine/core/Log.h"
#include "engine/platform/Analytics.h"
#include "engine/platform/DesktopHost.h"
#include "engine/platform/Haptics.h"
#include "engine/store/SqliteStore.h"

#include <CLI/CLI.hpp>

#include <filesystem>
#include <memory>
#include <string>

int main(int argc, char** argv) {
    CLI::App app{"beatroad: a rhythm-action game"};
    std::string dataFolder;
    int64_t frames = -1;
    app.add_option("--data", dataFolder, "Folder of saved progress and downloads (default: the XDG data folder)");
    app.add_option("--frames", frames, "Quit after this many frames (smoke runs)");
    CLI11_PARSE(app, argc, argv);

    std::filesystem::path data = dataFolder.empty() ? engine::PersistentFolder::Default() : std::filesystem::path(dataFolder);
    engine::DesktopHost host({.maxFrames = frames});
    if (!host.IsOpen()) return 1;
    engine::Engine& engine = host.GetEngine();
    engine.SetStore(std::make_unique<engine::SqliteStore>(engine::SqliteStore::PathIn(data)));
    std::unique_ptr<engine::AudioBackend> audio = engine::SdlMixerBackend::Open(engine.Time().RealClock());
    if (!audio) {
        engine::Log::Error("beatroad: no audio at all, playing in silence");
        audio = std::make_unique<engine::NullAudioBackend>(engine.Time().RealClock());
    }
    engine.SetAudio(std::make_unique<engine::Audio>(std::move(audio)));
    engine.SetAnalytics(std::make_unique<engine::JsonLinesAnalytics>(data / "analytics.jsonl"));
    engine.SetHaptics(std::make_unique<engine::NoHaptics>());  // no haptic device on a desktop
    game::GameScenes::Register(engine);
    engine.Scenes().LoadSceneNow(game::GameScenes::FirstScene());
    engine::Log::Info("beatroad: data in {}", data.string());
    return host.Run();
}
