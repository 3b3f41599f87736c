/*
 * Finds built-in resources by path and reads them whole into memory. Locate checks the path,
 * searches the current roots and logs a failure. LoadBytes and LoadText share ReadWhole, which
 * opens the file Locate gives, and LoadJson parses what LoadText returns. Each stage logs its own
 * failure, so the stage above it just passes on the empty result.
 */
#include "engine/assets/Resources.h"

#include "engine/core/Log.h"
#include "engine/core/Service.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

namespace engine {
namespace {

std::string RootList(const ResourceRoots& roots) {
    std::string list;
    for (const std::filesystem::path& root : roots.Roots()) {
        if (!list.empty()) list += ", ";
        list += root.string();
    }
    return list.empty() ? "no root" : list;
}

// Container is either text or bytes; both are filled from the same unformatted character stream,
// with line endings unchanged.
template <typename Container>
std::optional<Container> ReadWhole(std::string_view resourcePath) {
    std::optional<std::filesystem::path> file = Resources::Locate(resourcePath);
    if (!file) return std::nullopt;
    std::ifstream in(*file, std::ios::binary);
    if (!in) {
        Log::Error("resources: cannot read {}: {}", file->string(), std::strerror(errno));
        return std::nullopt;
    }
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    Container contents((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        Log::Error("resources: cannot read {}: read error", file->string());
        return std::nullopt;
    }
    return contents;
}

} // namespace

const ResourceRoots& Resources::Roots() {
    // Asked on each call, so a service installed later takes over from the defaults.
    if (const ResourceRoots* installed = Service<ResourceRoots>::TryGet()) return *installed;
    static const ResourceRoots defaults = ResourceRoots::BuildDefault();
    return defaults;
}

bool Resources::Exists(std::string_view resourcePath) { return Roots().Find(resourcePath).has_value(); }

std::optional<std::filesystem::path> Resources::Locate(std::string_view resourcePath) {
    // Find gives nullopt for unsafe and for missing paths alike; checking here first lets the log
    // tell them apart.
    if (!ResourceRoots::IsSafePath(resourcePath)) {
        Log::Error("resources: no resource \"{}\": resource paths are relative and never contain \"..\"", resourcePath);
        return std::nullopt;
    }
    std::optional<std::filesystem::path> file = Roots().Find(resourcePath);
    if (!file) Log::Error("resources: no resource \"{}\" in {}", resourcePath, RootList(Roots()));
    return file;
}

std::optional<std::vector<uint8_t>> Resources::LoadBytes(std::string_view resourcePath) {
    return ReadWhole<std::vector<uint8_t>>(resourcePath);
}

std::optional<std::string> Resources::LoadText(std::string_view resourcePath) {
    return ReadWhole<std::string>(resourcePath);
}

std::optional<nlohmann::json> Resources::LoadJson(std::string_view resourcePath) {
    std::optional<std::string> text = LoadText(resourcePath);
    if (!text) return std::nullopt;
    try {
        // Uses the throwing form of parse because the exception carries the reason and position
        // for the log.
        return nlohmann::json::parse(*text);
    } catch (const nlohmann::json::parse_error& error) {
        Log::Error("resources: \"{}\" is not valid JSON: {}", resourcePath, error.what());
        return std::nullopt;
    }
}

} // namespace engine
