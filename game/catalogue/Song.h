#pragma once
// One song of the catalogue (a data asset, "Song/<asset name>"): its display name, chart
// name, assets, pictures and difficulties, and accessors of what the player did with it,
// kept in the key-value store under keys made from `nameSong` (the key table of the game's
// stored values). Records are read-only at run time; the song table shares one record
// between every mod that lists it (SongRef). Main thread only.
//
// Data asset shape (content/README.md):
//   { "config": false, "nameSong": "Laser Lagoon", "nameJson": "laser-lagoon",
//     "music": "AssetPath/Music/laser-lagoon",             resource path of an AssetPath; required
//     "enemyAnimator": "AssetPath/Animator/dj-bot",        or null
//     "customLevel": "AssetPath/CustomLevel/neon-skyline", or null
//     "icon": "Icons/laser-lagoon", "childIcon": null,     resource paths of pictures, or null
//     "difficult": [ { "type": "Easy", "duration": 3.0 }, ... ],
//     "preview": { "start": 20.0, "seconds": 14.0, "clip": "Preview/laser-lagoon" } }   or null

#include "game/catalogue/AssetPath.h"
#include "game/catalogue/DifficultType.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

class Song {
public:
    // One difficulty: how long an arrow flies from its lane point to the hero, in seconds.
    struct Difficult {
        DifficultType type = DifficultType::Easy;
        float duration = 3.0f;
        friend bool operator==(const Difficult&, const Difficult&) = default;
    };

    // The stretch of the music the song menu plays when the song is chosen (seconds of music
    // from its first sample), and the built-in clip of that stretch, heard while the music
    // itself is not on the device.
    struct Preview {
        float start = 0;
        float seconds = 0;
        std::string clip; // resource path
        friend bool operator==(const Preview&, const Preview&) = default;
    };

    bool config = false;  // values set by hand: OnChangeJson leaves them alone
    std::string nameSong; // display name and base of the stored keys; "Tutorial" marks the tutorial
    std::string nameJson; // the chart is the resource "Json/" + nameJson + "-easy"
    AssetPath music;
    std::optional<AssetPath> enemyAnimator;
    std::string icon;      // resource path of the song menu's picture; empty: none
    std::string childIcon; // resource path of the level HUD's opponent picture; empty: none
    std::vector<Difficult> difficult = {
        {DifficultType::Easy, 3.0f}, {DifficultType::Normal, 2.0f}, {DifficultType::Hard, 1.0f}};
    std::optional<AssetPath> customLevel;
    std::optional<Preview> preview; // none: the song is silent in the song menu

    // The data asset's name (the last part of its resource path), as the "New Hot" list stores it.
    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    // The first entry of `difficult` of that type, or none.
    std::optional<Difficult> GetDifficult(DifficultType type) const;

    // Authoring step: unless `config`, derives `nameSong` from `nameJson` ("-" read as a
    // space, CapitalizeFirstLetter) and `music` from the data asset "AssetPath/Music/" + nameJson.
    void OnChangeJson();
    // Lower-cases the text and raises the first letter and every lower-case letter after a space.
    static std::string CapitalizeFirstLetter(std::string_view value);

    // Stored values (engine::Store()). Reading and writing them allocates nothing for names
    // of usual length: song lists read them for every card that scrolls into sight.
    static constexpr std::string_view ScoreKeyPrefix = "ScoreKey_";
    static constexpr std::string_view BoughtKeyPrefix = "BoughtKey_";
    static constexpr std::string_view CurrentDifficultKeyPrefix = "CurrentDifficultKey_";
    std::string ScoreKey() const { return std::string(ScoreKeyPrefix) + nameSong; }
    int32_t Score() const;
    void SetScore(int32_t score) const;
    std::string BoughtKey() const { return std::string(BoughtKeyPrefix) + nameSong; }
    bool IsBought() const; // true only when the stored integer is 1
    void SetIsBought(bool bought) const;
    std::string CurrentDifficultKey() const { return std::string(CurrentDifficultKeyPrefix) + nameSong; }
    DifficultType CurrentDifficult() const; // Easy when nothing is stored
    // Stores the difficulty; one already stored with that value is left as it is.
    void SetCurrentDifficult(DifficultType type) const;

    // The data asset at "Song/<asset name>" (its asset records loaded too); logged when
    // missing or malformed.
    static std::optional<Song> Load(std::string_view resourcePath);
    static std::optional<Song> FromJson(const nlohmann::json& value, std::string_view resourcePath);

private:
    std::string name_;
};

using SongRef = std::shared_ptr<const Song>;

} // namespace game
