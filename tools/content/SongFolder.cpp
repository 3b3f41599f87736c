/*
 * Loading is one pass that keeps going after a failure: styles and mods first, then each song
 * against the styles, and last the mods against the collected songs. A flag remembers any failure,
 * so one run can report several problems, yet the caller gets either a complete folder or nothing.
 */
#include "tools/content/SongFolder.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <system_error>

namespace content {

using engine::Log;

std::vector<std::filesystem::path> SongFolder::SourcePaths(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> paths;
    std::error_code error;
    // With the error code, a folder that cannot be opened yields an end iterator: the loop is
    // skipped and the list stays empty.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::filesystem::path& path = entry.path();
        std::string file = path.filename().string();
        if (entry.is_regular_file() && path.extension() == ".json" && file != kStylesFile && file != kModsFile)
            paths.push_back(path);
    }
    if (error) Log::Error("content: cannot list song sources in {}: {}", folder.string(), error.message());
    // Directory iteration order is unspecified; sorting keeps the song order repeatable.
    std::sort(paths.begin(), paths.end());
    return paths;
}

std::optional<SongFolder> SongFolder::Load(const std::filesystem::path& folder) {
    SongFolder loaded;
    loaded.styles_ = StyleBook::Load((folder / kStylesFile).string());
    loaded.mods_ = ModList::Load((folder / kModsFile).string());
    bool ok = loaded.styles_.has_value() && loaded.mods_.has_value();
    for (const std::filesystem::path& path : SourcePaths(folder)) {
        std::optional<SongSource> song = SongSource::Load(path.string());
        if (!song) {
            ok = false;
            continue;
        }
        // Without styles this check is skipped, as `ok` is already false.
        if (loaded.styles_ && !loaded.styles_->Find(song->style)) {
            Log::Error("content: {}: there is no style \"{}\" in {}", path.string(), song->style, kStylesFile);
            ok = false;
        } else if (loaded.styles_) {
            if (std::string problem = song->StyleProblem(*loaded.styles_->Find(song->style)); !problem.empty()) {
                Log::Error("content: {}: {}", path.string(), problem);
                ok = false;
            }
        }
        // A song that fails its style check is still kept, so the mods are validated against it
        // too.
        loaded.songs_.push_back(std::move(*song));
    }
    if (loaded.mods_) {
        for (const std::string& problem : loaded.mods_->Validate(loaded.songs_)) {
            Log::Error("content: {}: {}", (folder / kModsFile).string(), problem);
            ok = false;
        }
    }
    // Styles() and Mods() dereference their optionals unchecked, so no folder may leave here
    // without both.
    if (!ok) return std::nullopt;
    return loaded;
}

} // namespace content
