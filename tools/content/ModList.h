#pragma once
// The song packs (mods) of content/songs/mods.json, in display order, with each pack's songs
// by chart name in display order. Position carries meaning in the game: index 0 holds the free
// starter song first, index 1 is "New Hot" (filled at run time), the last pack is shown but not
// yet available.

#include "tools/content/SongSource.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

namespace content {

struct Mod {
    std::string nameMod;
    std::vector<std::string> songs; // chart names (nameJson)
    bool available = true;
};

class ModList {
public:
    static constexpr const char* kNewHot = "New Hot";
    // The game draws this many songs for "New Hot" from the other packs.
    static constexpr int kNewHotSongs = 20;

    static std::optional<ModList> Load(const std::string& path);
    static std::optional<ModList> FromJson(const nlohmann::json& root, const std::string& origin);

    const std::vector<Mod>& Mods() const { return mods_; }

    // Everything that would break the catalogue, checked against the song sources; empty
    // when the packs are sound.
    std::vector<std::string> Validate(const std::vector<SongSource>& songs) const;

private:
    std::vector<Mod> mods_;
};

} // namespace content
