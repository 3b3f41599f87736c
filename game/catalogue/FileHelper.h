#pragma once
// The game's writable folder and whole-file writes into it. The folder is the run's
// persistent folder (engine::WritableFolder, set by the host from `--data` or the default).
//
// SaveFile never leaves a half-written file at the path: the bytes go to a temporary file
// beside it ("<path>.save-<random>"), which is renamed onto the path only once it is
// complete, so a crash or a full disk leaves either the old file (or none) or the whole new
// one. Synchronous file I/O for saving steps, not for steady frames. Main thread only.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace game {

class FileHelper {
public:
    // The persistent folder, the directory separator, then `path`.
    static std::string GetWritablePath(std::string_view path);

    struct SaveResult {
        std::optional<std::string> path; // the file written; none when nothing was written
        std::string error;               // why the write failed; empty otherwise
    };

    // An empty path writes nothing and gives neither a path nor an error. A relative path is
    // taken below the writable folder unless `isAbsolutePath`. Missing parent folders are
    // made; a file already at the path is replaced.
    static SaveResult SaveFile(std::span<const uint8_t> data, std::string_view path, bool isAbsolutePath);
};

} // namespace game
