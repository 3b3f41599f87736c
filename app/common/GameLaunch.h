#pragma once
// What the desktop game and the browser page share in starting the game: the command-line
// options a player or a test gives (a data folder, a song to start, the wall clock's start,
// scripted input), the platform services of a real run (the SQLite store in the data folder,
// SDL_mixer audio, analytics, the simulated ad networks) and the scripted input fed before
// each frame. Main thread only.

#include "game/common/WallClock.h"

#include "engine/assets/Settings.h"
#include "engine/assets/WritableFolder.h"
#include "engine/platform/Engine.h"
#include "engine/platform/ScriptPlayer.h"

#include <CLI/CLI.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace app {

struct LaunchOptions {
    std::string dataFolder;
    std::string remoteBase;
    std::string song;
    std::string difficulty = "easy";
    std::string now;
    std::string script;
    std::string language; // a language tag standing in for the system's; empty asks the system
    bool debugLog = false;
};

// Adds --data, --remote-base, --song, --difficulty, --now, --script, --language and --debug-log.
void AddLaunchOptions(CLI::App& app, LaunchOptions& options);

// Checks the options; the UTC start of --now in `startUtcTicks`. False (with the reason
// printed) when they cannot start a run.
bool ApplyLaunchOptions(const LaunchOptions& options, std::optional<int64_t>& startUtcTicks);

// Files the start request of --song for the first menu; once the host exists (the request
// lives as long as its run), after ApplyLaunchOptions accepted the options.
void FileStartRequest(const LaunchOptions& options);

// The store, audio, analytics, haptics, address opener, system locale (--language's, else the
// system's) and ad networks of a real run.
void InstallServices(engine::Engine& engine, const engine::WritableFolder& folder, const engine::Settings& settings,
                     const LaunchOptions& options);

// The system's wall clock, or one that starts at `startUtcTicks` and runs on with real time.
std::unique_ptr<game::WallClock> MakeWallClock(std::optional<int64_t> startUtcTicks, const engine::Clock& realClock);

// The script of --script; null without one, or (printed) when it cannot be read: `failed`.
std::unique_ptr<engine::ScriptPlayer> LoadScript(const std::string& path, bool& failed);

// Before a frame: the script's input that is due at `realNow`; false (printed) when the
// script is broken.
bool FeedScript(engine::ScriptPlayer* player, engine::Engine& engine, engine::Nanos realNow);

} // namespace app
