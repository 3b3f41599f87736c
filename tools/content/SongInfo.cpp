/*
 * Converts a song's measurements to a JSON object and back under the same three keys, so a key
 * renamed in one method must be renamed in the other.
 */
#include "tools/content/SongInfo.h"

namespace content {

nlohmann::json SongInfo::ToJson() const {
    return {{"nameJson", nameJson}, {"musicSeconds", musicSeconds}, {"noteCount", noteCount}};
}

std::optional<SongInfo> SongInfo::FromJson(const nlohmann::json& root) {
    // A missing or mistyped key gives nullopt, not an exception; a noteCount of 12.0 is refused.
    if (!root.is_object() || !root.contains("nameJson") || !root["nameJson"].is_string() ||
        !root.contains("musicSeconds") || !root["musicSeconds"].is_number() || !root.contains("noteCount") ||
        !root["noteCount"].is_number_integer())
        return std::nullopt;
    return SongInfo{root["nameJson"].get<std::string>(), root["musicSeconds"].get<double>(),
                    root["noteCount"].get<int>()};
}

} // namespace content
