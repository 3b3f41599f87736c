#pragma once
// One song source of content/songs/<nameJson>.json: what the generator needs to make the
// song's chart and music, and the catalogue facts passed on through the manifest. The file's
// name (without .json) is the song's chart name `nameJson`.

#include "tools/content/Style.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>

namespace content {

struct SongSource {
    std::string nameJson;        // chart name: lower-case words joined by '-'; the file's name
    std::string nameSong;        // display name; "Tutorial" only for the tutorial song
    std::string style;           // name of a style of styles.json
    int keyPitch = -1;           // key as pitch class 0..11, or -1 for the style's key
    double bpm = 120.0;          // beats per minute
    double lengthSeconds = 90.0; // wanted music length, 60..150 s (rounded to whole bars)
    std::uint64_t seed = 0;      // everything generated for the song follows from it
    bool builtIn = false;        // shipped with the game; otherwise packed for the file server
    bool tutorial = false;       // the gentle first-run chart instead of a generated one
    std::string opponentSet;     // name of the song's opponent animation set, empty if none
    std::string customLevel;     // name of the song's custom stage object, empty if none
    std::string figure;          // the chart's figure as 16 letters ('x' a note, '.' none), empty: drawn from the music
    int groove = -1;             // which of the style's grooves, -1: the seed picks
    int bassline = -1;           // which of the style's bass lines, -1: the seed picks

    static std::optional<SongSource> Load(const std::string& path);
    // `nameJson` comes from the file name; `origin` names the file in log lines.
    static std::optional<SongSource> FromJson(const nlohmann::json& root, const std::string& nameJson,
                                              const std::string& origin);
    // What of the source does not fit its style (a groove or bass line it does not have);
    // empty when it fits.
    std::string StyleProblem(const Style& style) const;
};

} // namespace content
