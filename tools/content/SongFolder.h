#pragma once
// The song sources of a folder (content/songs): every <nameJson>.json song source, the styles
// (styles.json) and the mods (mods.json), loaded and checked together. Song sources are listed
// in file-name order.

#include "tools/content/ModList.h"
#include "tools/content/SongSource.h"
#include "tools/content/StyleBook.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace content {

class SongFolder {
public:
    static constexpr const char* kStylesFile = "styles.json";
    static constexpr const char* kModsFile = "mods.json";

    // The song source files of `folder`: every .json except the styles and mods files.
    static std::vector<std::filesystem::path> SourcePaths(const std::filesystem::path& folder);

    // Loads everything; none when a file cannot be read, a song names an unknown style or the
    // mods do not fit the songs (every reason logged).
    static std::optional<SongFolder> Load(const std::filesystem::path& folder);

    const std::vector<SongSource>& Songs() const { return songs_; }
    const StyleBook& Styles() const { return *styles_; }
    const ModList& Mods() const { return *mods_; }

private:
    std::vector<SongSource> songs_;
    std::optional<StyleBook> styles_;
    std::optional<ModList> mods_;
};

} // namespace content
