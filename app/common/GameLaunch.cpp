/*
 * Turns the parsed launch options into a running game's parts: it checks them, builds the engine's
 * services and wall clock, and feeds scripted input. The calls have an order: AddLaunchOptions
 * binds the options before parsing, ApplyLaunchOptions then accepts or refuses them, and
 * FileStartRequest relies on that acceptance. InstallServices hands each service over to the
 * engine, which owns it from then on. Failures a user can cause are printed on stderr and reported
 * through a result, leaving the caller to end the run.
 */
#include "app/common/GameLaunch.h"

#include "game/catalogue/AssetPath.h"
#include "game/catalogue/DifficultEx.h"
#include "game/catalogue/SongFinder.h"
#include "game/common/DateTimeText.h"
#include "game/common/RunningWallClock.h"
#include "game/common/Strings.h"
#include "game/common/SystemWallClock.h"
#include "game/menu/StartRequest.h"

#include "engine/ads/SimulatedAdNetwork.h"
#include "engine/ads/SimulatedMediationSdk.h"
#include "engine/audio/Audio.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/audio/SdlMixerBackend.h"
#include "engine/core/Assert.h"
#include "engine/core/Log.h"
#include "engine/input/InputScript.h"
#include "engine/platform/Analytics.h"
#include "engine/platform/Haptics.h"
#include "engine/platform/SystemLocale.h"
#include "engine/platform/UrlOpener.h"
#include "engine/store/SqliteStore.h"

#include <cctype>
#include <cstdio>

namespace app {
namespace {

// "easy", "normal" or "hard", any letter case.
std::optional<game::DifficultType> ParseDifficulty(std::string text) {
    // tolower and toupper are undefined for negative values, and a plain char can be negative for
    // non-ASCII bytes, hence the casts to unsigned char.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // Brings the text to the spelling FromName is given: "HARD" becomes "hard", then "Hard". Empty
    // text has no first letter to raise, so it is passed on as it is.
    if (!text.empty()) text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
    return game::DifficultEx::FromName(text);
}

// The UTC moment of a --now text (local time, in the zone of TZ).
std::optional<int64_t> ParseNow(const std::string& text) {
    // Empty in two cases: the text cannot be read as a date-time, or the local time read has no
    // UTC ticks to give.
    std::optional<game::DateTime> local = game::DateTimeText::ParseLocal(text);
    return local ? local->ToUtcTicks() : std::nullopt;
}

// There is no ad SDK on a desktop or in a page: the simulated networks serve the ads, tuned
// by the settings file ("adsFillRate", "adsLoadSeconds", ...), and show them on the ad overlay.
void InstallAdNetworks(engine::Engine& engine, const engine::Settings& settings) {
    // Read once and given to both networks, so they share the same tuning.
    const engine::SimulatedAdSettings ads = engine::SimulatedAdSettings::FromSettings(settings);
    engine.SetMediationSdk(std::make_unique<engine::SimulatedMediationSdk>(ads, engine.Ads()));
    engine.SetAdNetworkSdk(std::make_unique<engine::SimulatedAdNetwork>(ads, engine.Ads()));
}

} // namespace

void AddLaunchOptions(CLI::App& app, LaunchOptions& options) {
    // CLI11 keeps references to these fields and writes them while parsing, so `options` must
    // outlive the parse. A field whose option is absent keeps its default.
    app.add_option("--data", options.dataFolder,
                   "Folder of saved progress and downloads (default: the XDG data folder)");
    app.add_option("--remote-base", options.remoteBase,
                   "Base address of the song archives (a file server's Android/ folder)");
    app.add_option("--song", options.song, "Start a level of this song (its name, e.g. \"Sunny Sidewalk\")");
    app.add_option("--difficulty", options.difficulty, "easy, normal or hard (with --song)");
    app.add_option("--now", options.now,
                   "Start the wall clock at this local moment (YYYY-MM-DDTHH:MM:SS, zone of TZ); it then runs on");
    app.add_option(
        "--script", options.script,
        "Feed this input script (JSON lines or an array of steps: taps by button label, keys, pointer) into the game");
    app.add_option(
        "--language", options.language,
        "Play as if the system's language were this one (en, es or de); a language picked in Settings still wins");
    app.add_flag("--debug-log", options.debugLog, "Also print the game's debug traces on stderr");
}

bool ApplyLaunchOptions(const LaunchOptions& options, std::optional<int64_t>& startUtcTicks) {
    // Checked even without --song: the default "easy" passes, but a misspelt --difficulty stops
    // the run on its own.
    std::optional<game::DifficultType> difficulty = ParseDifficulty(options.difficulty);
    if (!difficulty) {
        std::fprintf(stderr, "error: unknown difficulty \"%s\" (easy, normal or hard)\n", options.difficulty.c_str());
        return false;
    }
    if (!options.language.empty() && !game::Strings::Find(options.language)) {
        std::fprintf(stderr, "error: unknown language \"%s\" (en, es or de)\n", options.language.c_str());
        return false;
    }
    if (!options.song.empty()) {
        // The song list is built only when a song was named, so a plain start skips that work.
        const game::SongFinder songs = game::SongFinder::FromCatalogue();
        if (!songs.Find(options.song)) {
            std::fprintf(stderr, "error: %s\n", songs.UnknownNameMessage(options.song).c_str());
            return false;
        }
    }
    startUtcTicks = options.now.empty() ? std::nullopt : ParseNow(options.now);
    // An empty result alone could mean "no --now" or "unreadable --now"; testing the option's text
    // as well tells them apart, and only the second is an error.
    if (!options.now.empty() && !startUtcTicks) {
        std::fprintf(stderr, "error: --now wants a local date-time YYYY-MM-DDTHH:MM:SS, not \"%s\"\n",
                     options.now.c_str());
        return false;
    }
    return true;
}

void FileStartRequest(const LaunchOptions& options) {
    if (options.song.empty()) return;
    // The options keep the difficulty as text, so it is parsed a second time. The assert holds
    // because ApplyLaunchOptions has refused any text that does not parse.
    std::optional<game::DifficultType> difficulty = ParseDifficulty(options.difficulty);
    BR_ASSERT(difficulty.has_value(), "ApplyLaunchOptions accepts the difficulty before a request is filed");
    game::PendingStartRequest() = game::StartRequest{options.song, *difficulty};
}

void InstallServices(engine::Engine& engine, const engine::WritableFolder& folder, const engine::Settings& settings,
                     const LaunchOptions& options) {
    auto store = std::make_unique<engine::SqliteStore>(engine::SqliteStore::PathIn(folder.Path()));
    // Called before the move below, which leaves `store` null.
    store->KeepBackup();
    engine.SetStore(std::move(store));
    std::unique_ptr<engine::AudioBackend> audio = engine::SdlMixerBackend::Open(engine.Time().RealClock());
    // A missing sound device does not stop the game: the silent backend takes its place on the
    // same real clock, so the engine gets an Audio either way.
    if (!audio) {
        engine::Log::Error("beatroad: no audio at all, playing in silence");
        audio = std::make_unique<engine::NullAudioBackend>(engine.Time().RealClock());
    }
    engine.SetAudio(std::make_unique<engine::Audio>(std::move(audio)));
    engine.SetAnalytics(std::make_unique<engine::JsonLinesAnalytics>(folder.Path() / "analytics.jsonl"));
    engine.SetHaptics(std::make_unique<engine::NoHaptics>()); // no haptic device on a desktop or in a page
    engine.SetUrlOpener(std::make_unique<engine::SdlUrlOpener>());
    // A given --language replaces the system's answer with a list of that one tag.
    if (options.language.empty())
        engine.SetSystemLocale(std::make_unique<engine::PlatformSystemLocale>());
    else
        engine.SetSystemLocale(std::make_unique<engine::FixedSystemLocale>(std::vector<std::string>{options.language}));
    InstallAdNetworks(engine, settings);
}

std::unique_ptr<game::WallClock> MakeWallClock(std::optional<int64_t> startUtcTicks, const engine::Clock& realClock) {
    // Without a start the real clock goes unused and the system's time is taken.
    if (!startUtcTicks) return std::make_unique<game::SystemWallClock>();
    return std::make_unique<game::RunningWallClock>(*startUtcTicks, realClock);
}

std::unique_ptr<engine::ScriptPlayer> LoadScript(const std::string& path, bool& failed) {
    // A null result has two meanings, so callers must look at `failed`: false means no script was
    // asked for, true means it could not be loaded.
    failed = false;
    if (path.empty()) return nullptr;
    std::string error;
    std::optional<engine::InputScript> script = engine::InputScript::Load(path, error);
    if (!script) {
        std::fprintf(stderr, "error: %s\n", error.c_str());
        failed = true;
        return nullptr;
    }
    return std::make_unique<engine::ScriptPlayer>(std::move(*script));
}

bool FeedScript(engine::ScriptPlayer* player, engine::Engine& engine, engine::Nanos realNow) {
    // No player counts as success, so callers can pass null on runs without a script. The null
    // test comes first and keeps Feed from being called then.
    if (!player || player->Feed(engine.GetInput(), engine::NanosToSeconds(realNow))) return true;
    std::fprintf(stderr, "error: %s\n", player->Error().c_str());
    return false;
}

} // namespace app
