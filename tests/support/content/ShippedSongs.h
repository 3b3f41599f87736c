// The content tests' view of content/songs as shipped, and of the files a build wrote.
// Header-only: only the tools tests have BEATROAD_SONGS_DIR.
#pragma once

#include "tools/content/SongFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace content {

// Loaded once, also while a test list is built, so a broken folder stops the binary with the
// logged reasons instead of an empty list of songs.
inline const SongFolder& ShippedSongs() {
    static const std::optional<SongFolder> folder = SongFolder::Load(BEATROAD_SONGS_DIR);
    if (!folder) {
        std::fprintf(stderr, "content/songs does not load (see the lines above)\n");
        std::abort();
    }
    return *folder;
}

// A test parameter (an index into the shipped songs) named after its song, as gtest allows.
inline std::string ShippedSongTestName(const testing::TestParamInfo<size_t>& param) {
    std::string name = ShippedSongs().Songs().at(param.param).nameJson;
    std::replace(name.begin(), name.end(), '-', '_');
    return name;
}

// The whole file, empty when it cannot be read (the callers check what they expect in it).
inline std::vector<std::byte> ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<char> chars((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::byte> bytes(chars.size());
    std::transform(chars.begin(), chars.end(), bytes.begin(), [](char c) { return static_cast<std::byte>(c); });
    return bytes;
}

} // namespace content
