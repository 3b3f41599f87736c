#pragma once
// Build step (beatroad-tool catalogue, run by cmake/catalogue.cmake): turns the song manifest
// of the content generator into the catalogue's data assets and the remote file-server tree,
// so the manifest stays the one source of the catalogue. Below the generated folder it writes
//
//   Resources/Song/<nameJson>.json               one Song per manifest song (tutorial included)
//   Resources/Song Table.json                    the mods in manifest order
//   Resources/AssetPath/Music/<nameJson>.json    built-in or remote music record
//   Resources/AssetPath/Animator/<set>.json      opponent override set record
//   Resources/Animator/<set>.json                a set a built-in song names (shipped, not served)
//   Resources/AssetPath/CustomLevel/<name>.json  remote custom stage record
//   Resources/Music/<nameJson>.mp3               music of built-in songs
//   server/<Android|Ios>/Music/<nameJson>        archive holding "<nameJson>.mp3"
//   server/<Android|Ios>/Animator/<set>          archive holding "<set>.overrideController"
//   server/<Android|Ios>/CustomLevel/<name>      archive holding "<name>" (a JSON prefab)
//
// Override sets and custom stages are authored in the remote content folder
// (content/remote/Animator/<set>.json, content/remote/CustomLevel/<name>.json) and checked
// before they are packed. Every file is written whole (temporary file, then rename); the
// outputs of an earlier run that the manifest no longer names are removed. Not for play time.

#include <array>
#include <filesystem>
#include <string_view>

namespace game {

class CatalogueBuilder {
public:
    struct Paths {
        // <generated>/songs/manifest.json; the music files it names are relative to <generated>.
        std::filesystem::path manifest;
        std::filesystem::path remoteContent; // content/remote
        std::filesystem::path output;        // where Resources/ and server/ go: <generated> in the build
    };

    static constexpr std::array<std::string_view, 2> Platforms = {"Android", "Ios"};

    // False (every problem logged) when the manifest or an authored asset is missing or
    // malformed, or a file cannot be written.
    static bool Build(const Paths& paths);
};

} // namespace game
