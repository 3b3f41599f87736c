/*
 * Joins the mods, song sources, generated infos and preview stretches into one JSON catalogue,
 * matching them by nameJson. The songs are put in order first, then each is looked up in the infos
 * and previews. Gaps are appended to `problems` and the build carries on, so one run can report
 * several and the caller must look there as well as at the returned JSON.
 */
#include "tools/content/Manifest.h"

#include "tools/content/CoverArt.h"

#include <algorithm>
#include <cmath>

namespace content {
namespace {

// An empty name becomes JSON null, so a reader can tell "none" from a name.
nlohmann::json NameOrNull(const std::string& name) { return name.empty() ? nlohmann::json() : nlohmann::json(name); }

// Songs in catalogue order: by their first appearance in the mods, then those in no mod.
std::vector<const SongSource*> CatalogueOrder(const ModList& mods, const std::vector<SongSource>& songs) {
    // These pointers refer into `songs`, so that vector must outlive the list and must not be
    // resized meanwhile.
    std::vector<const SongSource*> ordered;
    auto add = [&](const SongSource& song) {
        // A song listed by several mods keeps its first place. With mods [x, y] and [y, z] and a
        // song w in neither, the order is x, y, z, w.
        if (std::find(ordered.begin(), ordered.end(), &song) == ordered.end()) ordered.push_back(&song);
    };
    for (const Mod& mod : mods.Mods())
        for (const std::string& name : mod.songs)
            for (const SongSource& song : songs)
                if (song.nameJson == name) add(song);
    for (const SongSource& song : songs) add(song);
    return ordered;
}

} // namespace

std::string Manifest::ChartResource(const std::string& nameJson) { return "Json/" + nameJson + "-easy"; }

std::string Manifest::MusicFile(const std::string& nameJson) { return "songs/" + nameJson + ".mp3"; }

nlohmann::json Manifest::Build(const ModList& mods, const std::vector<SongSource>& songs,
                               const std::map<std::string, SongInfo>& infos,
                               const std::map<std::string, PreviewClip::Stretch>& previews,
                               std::vector<std::string>& problems) {
    nlohmann::json modList = nlohmann::json::array();
    for (const Mod& mod : mods.Mods())
        modList.push_back({{"nameMod", mod.nameMod}, {"songs", mod.songs}, {"available", mod.available}});

    nlohmann::json songList = nlohmann::json::array();
    std::string tutorial;
    for (const SongSource* song : CatalogueOrder(mods, songs)) {
        auto info = infos.find(song->nameJson);
        // A song without info gets no entry in the songs array, though the mods array, already
        // built, still lists its name.
        if (info == infos.end()) {
            problems.push_back("no generated info for song \"" + song->nameJson + "\"");
            continue;
        }
        nlohmann::json inMods = nlohmann::json::array();
        for (const Mod& mod : mods.Mods())
            if (std::find(mod.songs.begin(), mod.songs.end(), song->nameJson) != mod.songs.end())
                inMods.push_back(mod.nameMod);
        // If several songs are marked as tutorial, the last one in catalogue order that has info
        // is named.
        if (song->tutorial) tutorial = song->nameJson;
        // Starts as JSON null and stays so without a stretch, which counts as a problem only for
        // songs other than the tutorial.
        nlohmann::json preview; // the tutorial stands in no song list: it has none
        if (auto stretch = previews.find(song->nameJson); stretch != previews.end())
            preview = {{"start", std::round(stretch->second.start * 1000.0) / 1000.0},
                       {"seconds", std::round(stretch->second.seconds * 1000.0) / 1000.0},
                       {"clip", PreviewClip::ClipResource(song->nameJson)}};
        else if (!song->tutorial)
            problems.push_back("no preview for song \"" + song->nameJson + "\"");
        songList.push_back({
            {"nameSong", song->nameSong},
            {"nameJson", song->nameJson},
            {"mods", std::move(inMods)},
            {"builtIn", song->builtIn},
            {"tutorial", song->tutorial},
            {"opponentSet", NameOrNull(song->opponentSet)},
            {"customLevel", NameOrNull(song->customLevel)},
            {"bpm", song->bpm},
            {"musicSeconds", std::round(info->second.musicSeconds * 1000.0) / 1000.0},
            {"noteCount", info->second.noteCount},
            {"chart", ChartResource(song->nameJson)},
            {"music", MusicFile(song->nameJson)},
            {"preview", std::move(preview)},
            {"cover", CoverArt::CoverResource(song->nameJson)},
        });
    }
    // The top-level tutorial is null when no catalogued song is marked as one.
    return {{"version", kVersion},
            {"tutorial", NameOrNull(tutorial)},
            {"mods", std::move(modList)},
            {"songs", std::move(songList)}};
}

} // namespace content
