/*
 * Puts generated files in place in three steps: make the folder, write to a temporary name,
 * rename. WriteText does all three for text; other writers can fill Temporary(path) themselves and
 * then call Commit.
 */
#include "tools/content/FileOutput.h"

#include "engine/core/Log.h"

#include <fstream>
#include <system_error>

namespace content {

using engine::Log;

std::filesystem::path FileOutput::Temporary(const std::filesystem::path& path) {
    std::filesystem::path temporary = path;
    // Appends to the whole name, so a.json becomes a.json.tmp in the same folder and the rename
    // stays within one file system.
    temporary += ".tmp";
    return temporary;
}

bool FileOutput::MakeParent(const std::filesystem::path& path) {
    std::error_code error;
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), error);
    if (error) Log::Error("content: cannot create folder {}: {}", path.parent_path().string(), error.message());
    return !error;
}

bool FileOutput::WriteText(const std::filesystem::path& path, const std::string& text) {
    if (!MakeParent(path)) return false;
    {
        // The inner scope closes the stream, flushing its buffer, before Commit renames the file.
        std::ofstream out(Temporary(path), std::ios::binary | std::ios::trunc);
        out << text;
        if (!out) {
            Log::Error("content: cannot write {}", Temporary(path).string());
            return false;
        }
    }
    return Commit(path);
}

bool FileOutput::Commit(const std::filesystem::path& path) {
    std::error_code error;
    std::filesystem::rename(Temporary(path), path, error);
    if (error) Log::Error("content: cannot move {} into place: {}", path.string(), error.message());
    return !error;
}

} // namespace content
