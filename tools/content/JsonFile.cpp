/*
 * Parses a whole file into a JSON value, turning both kinds of failure into a log line and an
 * empty result.
 */
#include "tools/content/JsonFile.h"

#include "engine/core/Log.h"

#include <fstream>

namespace content {

std::optional<nlohmann::json> JsonFile::Read(const std::string& path, std::string_view what) {
    std::ifstream in(path);
    if (!in) {
        engine::Log::Error("content: cannot open {} {}", what, path);
        return std::nullopt;
    }
    // With exceptions switched off, a syntax error yields a discarded value instead of a throw,
    // hence the test below.
    nlohmann::json root = nlohmann::json::parse(in, nullptr, false);
    if (root.is_discarded()) {
        engine::Log::Error("content: {}: not valid JSON", path);
        return std::nullopt;
    }
    return root;
}

} // namespace content
