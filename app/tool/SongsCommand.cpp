// beatroad-tool songs: prints the catalogue the game reads ("Song Table" and its songs, from
// the built-in resources) as one JSON object on stdout:
//   { "serverRoot": "<absolute path of the file-server tree the build made>",
//     "remoteBase": "<the base address downloads use; --remote-base replaces it>",
//     "mods": [ { "nameMod": ..., "songs": [ { "nameSong", "nameJson", "music",
//                 "enemyAnimator", "customLevel", "difficult": [ { "type", "duration" } ] } ] } ] }
// Asset records are objects of isLocal, rootFolder, localPath and remotePath, or null.
#include "ToolCommand.h"

#include "game/catalogue/DifficultEx.h"
#include "game/catalogue/SongTable.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <iostream>

namespace tool {
namespace {

using json = nlohmann::json;

json RecordOrNull(const std::optional<game::AssetPath>& record) { return record ? record->ToJson() : json(); }

json SongJson(const game::Song& song) {
    json difficult = json::array();
    for (const game::Song::Difficult& entry : song.difficult)
        difficult.push_back({{"type", game::DifficultEx::GetName(entry.type)}, {"duration", entry.duration}});
    return {{"nameSong", song.nameSong},
            {"nameJson", song.nameJson},
            {"music", song.music.ToJson()},
            {"enemyAnimator", RecordOrNull(song.enemyAnimator)},
            {"customLevel", RecordOrNull(song.customLevel)},
            {"difficult", std::move(difficult)}};
}

int PrintSongs() {
    std::optional<game::SongTable> table = game::SongTable::Load("Song Table");
    if (!table) return Fail("the song table did not load (is the build's content generated?)");
    json mods = json::array();
    for (const game::SongTable::Mod& mod : table->mod) {
        json songs = json::array();
        for (const game::SongRef& song : mod.songs) songs.push_back(SongJson(*song));
        mods.push_back({{"nameMod", mod.nameMod}, {"songs", std::move(songs)}});
    }
    std::filesystem::path serverRoot =
        std::filesystem::absolute(std::filesystem::path(BEATROAD_GENERATED_DIR) / "server");
    json catalogue = {{"serverRoot", serverRoot.lexically_normal().string()},
                      {"remoteBase", game::AssetPath::RemoteBase()},
                      {"mods", std::move(mods)}};
    std::cout << catalogue.dump(2) << "\n";
    return 0;
}

ToolAction SetUpSongsCommand(CLI::App& command) {
    command.footer("The global --remote-base URL changes remoteBase (and every download address).");
    return [] { return PrintSongs(); };
}

const ToolCommand songs{"songs", "Print the song catalogue as JSON", SetUpSongsCommand};

} // namespace
} // namespace tool
