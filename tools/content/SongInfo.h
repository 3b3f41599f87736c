#pragma once
// What the song step measured while making one song, kept beside its music in
// <generated>/songs/info/<nameJson>.json so that the manifest step can list every song
// without rendering anything again.

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace content {

struct SongInfo {
    std::string nameJson;
    double musicSeconds = 0.0; // length of the rendered audio
    int noteCount = 0;         // notes in the chart

    nlohmann::json ToJson() const;
    static std::optional<SongInfo> FromJson(const nlohmann::json& root);
};

} // namespace content
