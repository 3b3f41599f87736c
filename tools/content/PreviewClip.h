#pragma once
// The song menu's preview of a song: the stretch of its music a player hears when choosing it
// (the first chorus, in whole bars), and the small clip of that stretch every song ships with
// among the built-in resources, so that a song whose music is not downloaded yet can be heard
// too. The preview step runs after the song step, on the music that step wrote:
//   Resources/Preview/<nameJson>.mp3   the clip: mono, 56 kbit/s, at most 15 s and 120,000 bytes
//   songs/preview/<nameJson>.json      the stretch, for the manifest: {"nameJson", "start", "seconds"}
// Times are seconds of music from its first sample. Not for play time.

#include "tools/content/SongTiming.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace content {

class PreviewClip {
public:
    static constexpr double kLongestSeconds = 15;
    static constexpr size_t kLargestBytes = 120'000;
    static constexpr int kKbps = 56;
    // The clip's ends are faded over this long so a cut never clicks (the game fades longer).
    static constexpr double kEdgeSeconds = 0.01;

    struct Stretch {
        std::string nameJson;
        double start = 0; // seconds
        double seconds = 0;

        nlohmann::json ToJson() const;
        static std::optional<Stretch> FromJson(const nlohmann::json& root);
    };

    // The first chorus of the song's form from its first bar, as many of its bars as fit in
    // kLongestSeconds; a song with no chorus (the tutorial) from its first bar with notes.
    static Stretch Choose(const std::string& nameJson, const SongTiming& timing);

    // Cuts the stretch from the song's built music, writes the clip and the stretch; false (logged)
    // when the music cannot be read or the clip breaks its limits.
    static bool Write(const std::filesystem::path& generatedDir, const Stretch& stretch, const std::string& lamePath);

    static std::filesystem::path ClipPath(const std::filesystem::path& generatedDir, const std::string& nameJson);
    static std::filesystem::path StretchPath(const std::filesystem::path& generatedDir, const std::string& nameJson);
    // The clip's resource path in the game ("Preview/<nameJson>").
    static std::string ClipResource(const std::string& nameJson);
};

} // namespace content
