/*
 * Resolves resource paths to files by searching a list of root folders. Find refuses paths that
 * IsSafePath rejects, then tries each root in turn and returns the first regular file.
 */
#include "engine/assets/ResourceRoots.h"

#include <string>
#include <system_error>

namespace engine {
namespace {

bool IsRegularFile(const std::filesystem::path& path) {
    std::error_code error;
    // The error_code overload reports an unreadable or missing path as false instead of throwing.
    return std::filesystem::is_regular_file(path, error);
}

} // namespace

ResourceRoots::ResourceRoots(std::vector<std::filesystem::path> roots) : roots_(std::move(roots)) {}

ResourceRoots ResourceRoots::BuildDefault() {
    return ResourceRoots({std::filesystem::path(BEATROAD_CONTENT_DIR) / "Resources",
                          std::filesystem::path(BEATROAD_GENERATED_DIR) / "Resources"});
}

void ResourceRoots::AddRoot(std::filesystem::path root) { roots_.push_back(std::move(root)); }

bool ResourceRoots::IsSafePath(std::string_view resourcePath) {
    if (resourcePath.empty() || resourcePath.front() == '/' || resourcePath.find('\0') != std::string_view::npos)
        return false;
    size_t start = 0;
    // Compares whole segments: "a/.." is split into "a" and ".." and refused, while "a..b" is one
    // segment and passes. A trailing slash gives a last empty segment, which is harmless.
    while (start <= resourcePath.size()) {
        size_t end = resourcePath.find('/', start);
        if (end == std::string_view::npos) end = resourcePath.size();
        if (resourcePath.substr(start, end - start) == "..") return false;
        start = end + 1;
    }
    return true;
}

std::optional<std::filesystem::path> ResourceRoots::Find(std::string_view resourcePath) const {
    if (!IsSafePath(resourcePath)) return std::nullopt;
    const std::string relative(resourcePath);
    for (const std::filesystem::path& root : roots_) {
        std::filesystem::path asGiven = root / relative;
        if (IsRegularFile(asGiven)) return asGiven;
        for (std::string_view extension : Extensions) {
            // Appends rather than replaces, so "v1.2" becomes "v1.2.json". All extensions are
            // tried in one root before the next, so a .png in the first root wins over a .json in
            // the second.
            std::filesystem::path candidate = root / (relative + std::string(extension));
            if (IsRegularFile(candidate)) return candidate;
        }
    }
    return std::nullopt;
}

} // namespace engine
