/*
 * Reads the mod list and checks it against the song sources. Load passes the parsed JSON to
 * FromJson, which judges its shape and types and gives up at the first error. Validate judges the
 * content instead and gathers its findings as messages, so that one run can show several. A list
 * that loads can still fail Validate, so loading alone does not show that the packs are sound.
 */
#include "tools/content/ModList.h"

#include "tools/content/JsonFile.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <set>

namespace content {
namespace {

using engine::Log;

// The result points into `songs` and is valid as long as that vector is unchanged.
const SongSource* FindSong(const std::vector<SongSource>& songs, const std::string& nameJson) {
    auto it = std::find_if(songs.begin(), songs.end(), [&](const SongSource& s) { return s.nameJson == nameJson; });
    return it == songs.end() ? nullptr : &*it;
}

} // namespace

std::optional<ModList> ModList::Load(const std::string& path) {
    std::optional<nlohmann::json> root = JsonFile::Read(path, "mod list");
    if (!root) return std::nullopt;
    return FromJson(*root, path);
}

std::optional<ModList> ModList::FromJson(const nlohmann::json& root, const std::string& origin) {
    // The key is tested before it is read because operator[] on a const JSON object requires the
    // key to exist.
    if (!root.is_object() || !root.contains("mods") || !root["mods"].is_array()) {
        Log::Error("content: {}: expected an object with a \"mods\" array", origin);
        return std::nullopt;
    }
    ModList list;
    try {
        for (const nlohmann::json& entry : root["mods"]) {
            Mod mod;
            // A missing name throws and rejects the whole list, whereas the two fields below have
            // defaults: no songs, and available. A value of the wrong type throws in either case.
            mod.nameMod = entry.at("nameMod").get<std::string>();
            mod.songs = entry.value("songs", std::vector<std::string>());
            mod.available = entry.value("available", true);
            list.mods_.push_back(std::move(mod));
        }
    } catch (const nlohmann::json::exception& e) {
        Log::Error("content: {}: {}", origin, e.what());
        return std::nullopt;
    }
    return list;
}

std::vector<std::string> ModList::Validate(const std::vector<SongSource>& songs) const {
    std::vector<std::string> problems;
    // The checks below index the first two mods and treat the last one apart, so a shorter list
    // returns at once.
    if (mods_.size() < 3) {
        problems.push_back("need at least three mods: the first, \"New Hot\" and a last one not yet available");
        return problems;
    }
    if (mods_[1].nameMod != kNewHot) problems.push_back("the mod at index 1 must be named \"New Hot\"");
    for (size_t i = 0; i < mods_.size(); ++i) {
        bool last = i + 1 == mods_.size();
        // Equality catches both mistakes: with four mods, indices 0 to 2 must be available and
        // index 3 must not.
        if (mods_[i].available == last)
            problems.push_back("\"" + mods_[i].nameMod +
                               (last ? "\" is the last mod and must be marked not available"
                                     : "\" is not the last mod and must be available"));
    }
    std::set<std::string> names;
    std::set<std::string> listed;
    int drawable = 0;
    for (const Mod& mod : mods_) {
        if (!names.insert(mod.nameMod).second) problems.push_back("two mods are named \"" + mod.nameMod + "\"");
        std::set<std::string> inMod;
        for (const std::string& name : mod.songs) {
            const SongSource* song = FindSong(songs, name);
            if (!song)
                problems.push_back("\"" + mod.nameMod + "\" lists \"" + name + "\", which has no song source");
            else if (song->tutorial)
                problems.push_back("\"" + mod.nameMod + "\" lists the tutorial song");
            // The set is new for each mod, so a song listed in two different mods is not reported
            // here.
            if (!inMod.insert(name).second) problems.push_back("\"" + mod.nameMod + "\" lists \"" + name + "\" twice");
            listed.insert(name);
            // Songs listed under "New Hot" itself do not add to the pool it draws from.
            if (mod.nameMod != kNewHot) ++drawable;
        }
    }
    // A starter without a song source was already reported in the loop above, so the null result
    // is passed over here.
    if (mods_[0].songs.empty()) {
        problems.push_back("the first mod needs the free starter song");
    } else if (const SongSource* starter = FindSong(songs, mods_[0].songs.front()); starter && !starter->builtIn) {
        problems.push_back("the free starter song \"" + starter->nameJson + "\" must be built in");
    }
    for (const SongSource& song : songs)
        if (!song.tutorial && !listed.count(song.nameJson))
            problems.push_back("song \"" + song.nameJson + "\" is in no mod");
    // Exactly 20 listings are enough; 19 are reported.
    if (drawable < kNewHotSongs)
        problems.push_back("\"New Hot\" draws " + std::to_string(kNewHotSongs) +
                           " songs but the other mods hold only " + std::to_string(drawable));
    return problems;
}

} // namespace content
