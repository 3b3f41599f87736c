/*
 * Reads a song source from JSON and refuses it with a logged reason unless its values can be used.
 * Load takes the chart name from the file name and hands over to FromJson, which fills in
 * defaults, converts the key and then has Problem check the result. StyleProblem is a separate,
 * later step for the caller, because the groove and bass line ranges depend on a style that is not
 * at hand while loading.
 */
#include "tools/content/SongSource.h"

#include "tools/content/JsonFile.h"

#include "engine/core/Log.h"
#include "tools/content/RhythmBook.h"
#include "tools/content/StyleBook.h"

#include <fmt/format.h>

#include <filesystem>

namespace content {
namespace {

using engine::Log;

constexpr double kMinLengthSeconds = 60.0;
constexpr double kMaxLengthSeconds = 300.0;
constexpr double kMinBpm = 60.0;
constexpr double kMaxBpm = 180.0;
constexpr const char* kTutorialName = "Tutorial";

bool IsChartName(const std::string& name) {
    // A dash may join words but not begin or end the name: "night-drive2" passes, "-night" does
    // not.
    if (name.empty() || name.front() == '-' || name.back() == '-') return false;
    for (char c : name)
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-')) return false;
    return true;
}

// Why the source is unusable, or empty when it is fine.
std::string Problem(const SongSource& song) {
    // Only the first problem found is reported, so a source with several needs several attempts.
    if (!IsChartName(song.nameJson)) return "the file name must be lower-case words joined by '-'";
    if (song.nameSong.empty()) return "\"nameSong\" is missing";
    if (song.style.empty()) return "\"style\" is missing";
    if (song.bpm < kMinBpm || song.bpm > kMaxBpm) return "\"bpm\" must be 60..180";
    if (song.lengthSeconds < kMinLengthSeconds || song.lengthSeconds > kMaxLengthSeconds)
        return "\"lengthSeconds\" must be 60..300";
    // The game recognises the tutorial song by its display name alone.
    if (song.tutorial != (song.nameSong == kTutorialName))
        return "the tutorial song, and only it, is named \"Tutorial\"";
    // Reached only when the tutorial flag and the display name agree.
    if (song.tutorial && !song.builtIn) return "the tutorial song must be built in";
    // An empty figure is allowed and skips the parser, whose result 0 stands for a figure it
    // cannot read.
    if (!song.figure.empty() && RhythmBook::ParseFigure(song.figure) == 0)
        return "\"figure\" must be 16 letters, 'x' a note and '.' none, starting with 'x'";
    return {};
}

} // namespace

std::optional<SongSource> SongSource::Load(const std::string& path) {
    std::optional<nlohmann::json> root = JsonFile::Read(path, "song source");
    if (!root) return std::nullopt;
    // The stem drops the folder and the last extension: "content/songs/night-drive.json" gives
    // "night-drive".
    return FromJson(*root, std::filesystem::path(path).stem().string(), path);
}

std::optional<SongSource> SongSource::FromJson(const nlohmann::json& root, const std::string& nameJson,
                                               const std::string& origin) {
    if (!root.is_object()) {
        Log::Error("content: {}: a song source is a JSON object", origin);
        return std::nullopt;
    }
    SongSource song;
    song.nameJson = nameJson;
    // A default below applies only to an absent key; a value of the wrong type, such as text for
    // "bpm", throws and ends in the catch.
    try {
        song.nameSong = root.value("nameSong", std::string());
        song.style = root.value("style", std::string());
        // The default is 0, not the struct's 120, so that a missing tempo fails the range check
        // instead of passing unnoticed. The length works the same way.
        song.bpm = root.value("bpm", 0.0);
        song.lengthSeconds = root.value("lengthSeconds", 0.0);
        song.seed = root.value("seed", std::uint64_t{0});
        song.builtIn = root.value("builtIn", false);
        song.tutorial = root.value("tutorial", false);
        song.opponentSet = root.value("opponentSet", std::string());
        song.customLevel = root.value("customLevel", std::string());
        song.figure = root.value("figure", std::string());
        song.groove = root.value("groove", -1);
        song.bassline = root.value("bassline", -1);
        // Without a key the pitch stays -1, which leaves the choice to the style; a key that is
        // present must be valid.
        if (root.contains("key")) {
            song.keyPitch = StyleBook::KeyPitch(root["key"].get<std::string>());
            if (song.keyPitch < 0) {
                Log::Error("content: {}: \"key\" must be a note name such as C, F# or Bb", origin);
                return std::nullopt;
            }
        }
    } catch (const nlohmann::json::exception& e) {
        Log::Error("content: {}: {}", origin, e.what());
        return std::nullopt;
    }
    if (std::string problem = Problem(song); !problem.empty()) {
        Log::Error("content: {}: {}", origin, problem);
        return std::nullopt;
    }
    return song;
}

std::string SongSource::StyleProblem(const Style& style) const {
    // The size is cast to int because -1 compared with an unsigned size would become a huge number
    // and be refused. With three grooves, -1 to 2 pass.
    if (groove < -1 || groove >= static_cast<int>(style.grooves.size()))
        return fmt::format("\"groove\" must be 0..{} (the grooves of style \"{}\")", style.grooves.size() - 1,
                           style.name);
    if (bassline < -1 || bassline >= static_cast<int>(style.basslines.size()))
        return fmt::format("\"bassline\" must be 0..{} (the bass lines of style \"{}\")", style.basslines.size() - 1,
                           style.name);
    return {};
}

} // namespace content
