#pragma once
// The catalogue: the song packs (mods) in display order, each with its songs (a data asset,
// "Song Table"). Positions carry meaning: the first mod's first song is always owned, the mod
// at index 1 is "New Hot" and the last mod is shown but cannot be chosen (song menu).
//
// "New Hot" holds 20 songs drawn at random (engine::Random) from the other mods once per
// calendar day of the WallClock service, remembered in the key-value store: "IsNewDay" (the
// day of the draw, local midnight, as date-time text) and "NewHotData" (DataNewHot JSON).
// InitNewHot replaces the in-memory song list of the mod at index 1 each time the song menu
// starts; nothing else changes at run time. Main thread only.
//
// Data asset shape (content/README.md):
//   { "mod": [ { "nameMod": "Starter Beats", "songs": ["Song/sunny-sidewalk", ...] }, ... ] }
// Songs are named by resource path; a song listed in several mods is one shared record.

#include "game/catalogue/Song.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

class SongTable {
public:
    struct Mod {
        std::string nameMod;
        std::vector<SongRef> songs;
    };

    // The stored "New Hot" list: the asset names of its songs, in list order.
    struct DataNewHot {
        std::vector<std::string> songName;

        std::string ToJson() const; // {"songName":[...]} without white space
        static std::optional<DataNewHot> FromJson(std::string_view text);
    };

    static constexpr std::string_view NewHotName = "New Hot";
    static constexpr std::string_view TutorialName = "Tutorial";
    static constexpr std::string_view IsNewDayKey = "IsNewDay";
    static constexpr std::string_view NewHotDataKey = "NewHotData";
    static constexpr size_t NewHotSize = 20;
    static constexpr size_t NewHotIndex = 1;
    static constexpr const char* ResourcePath = "Song Table";

    std::vector<Mod> mod;

    // Up to 20 songs of every mod but "New Hot" (a song in two mods counts twice), never the
    // tutorial, in a random order. With fewer than 20 candidates all of them are drawn and a
    // warning is logged.
    std::vector<SongRef> GetRandomSong() const;

    // The first mod, in table order, that lists the song of this asset name; null when none does.
    const Mod* FirstModOf(std::string_view songName) const;

    // Makes today's "New Hot" list or restores the stored one into the mod at index 1.
    void InitNewHot();

    // The data asset at a resource path ("Song Table"), with every song it names; logged
    // when missing or malformed. A song that does not load is left out (logged).
    static std::optional<SongTable> Load(std::string_view resourcePath);
    static std::optional<SongTable> FromJson(const nlohmann::json& value, std::string_view resourcePath);

private:
    // The steps of InitNewHot: restore the stored list, or draw and store a new one.
    void Load();
    void CreateNewHot();
    // The songs of every mod but "New Hot", in table order, repeats kept.
    std::vector<SongRef> GatherSongs() const;
    void SetNewHot(std::vector<SongRef> songs);
};

} // namespace game
