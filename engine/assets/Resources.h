#pragma once
// The game's built-in resources read by path ("Json/tutorial-easy", "Song Table",
// "Sounds/click"): charts, data assets, sound clips and art shipped with the game. Paths are
// resolved by the installed ResourceRoots service, or by the build's default roots when no
// host installed one (ResourceRoots.h says how a path is searched).
//
// A missing resource is an error logged as `resources: no resource "<path>"` and an empty
// result, never a crash; an unsafe path (absolute or with "..") is refused the same way.
// Reads are synchronous file reads for loading steps, not for steady frames. Main thread only.

#include "engine/assets/ResourceRoots.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Resources {
public:
    // The installed ResourceRoots, else the build's default roots.
    static const ResourceRoots& Roots();

    // Whether the path names a resource; logs nothing.
    static bool Exists(std::string_view resourcePath);
    // The file behind a resource path (for loaders that read files themselves, such as audio).
    static std::optional<std::filesystem::path> Locate(std::string_view resourcePath);

    static std::optional<std::vector<uint8_t>> LoadBytes(std::string_view resourcePath);
    static std::optional<std::string> LoadText(std::string_view resourcePath);
    // The resource parsed as JSON; text that is not JSON is logged with the parser's reason.
    static std::optional<nlohmann::json> LoadJson(std::string_view resourcePath);
};

} // namespace engine
