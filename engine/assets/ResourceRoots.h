#pragma once
// The folders the game's built-in resources are read from, in the order they are searched:
// by default the authored content (content/Resources of the source tree) and then the
// build's generated content (<build>/generated/Resources); a host may add more roots after
// them. Installed as a service (engine::ServiceScope<ResourceRoots>) by hosts and tests that
// want other roots; engine::Resources falls back to the default roots when none is installed.
//
// A resource path names a file below a root without its extension ("Json/tutorial-easy",
// "Song Table", "AssetPath/Music/sunny-sidewalk"); it is tried as given and then with each
// of Extensions, in every root in order, and the first regular file found wins. Paths never
// leave the roots: absolute paths and ".." segments are refused. Main thread only.

#include <array>
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

namespace engine {

class ResourceRoots {
public:
    static constexpr std::array<std::string_view, 7> Extensions = {".json", ".txt", ".mp3", ".ogg",
                                                                   ".wav",  ".svg", ".png"};

    explicit ResourceRoots(std::vector<std::filesystem::path> roots = {});
    // content/Resources of the source tree, then <build>/generated/Resources.
    static ResourceRoots BuildDefault();

    // Searched after the roots already there.
    void AddRoot(std::filesystem::path root);
    const std::vector<std::filesystem::path>& Roots() const { return roots_; }

    // The file the resource path names, or nullopt when no root holds it or the path is unsafe.
    std::optional<std::filesystem::path> Find(std::string_view resourcePath) const;

    // Relative, non-empty, no ".." segment and no NUL byte.
    static bool IsSafePath(std::string_view resourcePath);

private:
    std::vector<std::filesystem::path> roots_;
};

} // namespace engine
