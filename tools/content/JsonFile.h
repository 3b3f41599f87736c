#pragma once
// Reads a content source file as JSON for the generator: a file that cannot be opened or is
// not JSON is logged ("content: ...", naming `what` and the path) and gives nothing.

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace content {

class JsonFile {
public:
    static std::optional<nlohmann::json> Read(const std::string& path, std::string_view what);
};

} // namespace content
