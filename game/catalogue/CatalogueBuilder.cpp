/*
 * Turns a song manifest and authored JSON assets into the game's song catalogue: records and
 * built-in content below output/Resources, and downloadable archives below output/server. The
 * manifest is checked first, then earlier outputs are removed, the opponent sets of built-in songs
 * are collected, and each song is written before the table that lists songs by mod. Errors found
 * after the manifest check do not stop the run; they are logged and latched in one flag, which
 * becomes the result. A false result can therefore leave partial output behind.
 */
#include "game/catalogue/CatalogueBuilder.h"

#include "game/catalogue/AssetPath.h"
#include "game/catalogue/DifficultEx.h"
#include "game/catalogue/FileHelper.h"
#include "game/catalogue/Song.h"

#include "engine/assets/AssetArchiveWriter.h"
#include "engine/assets/JsonPrefab.h"
#include "engine/assets/ResourceRoots.h"
#include "engine/core/Log.h"
#include "engine/core/Service.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <iterator>
#include <set>
#include <system_error>

namespace game {
namespace {

namespace fs = std::filesystem;
using engine::AssetArchiveWriter;
using engine::Log;
using json = nlohmann::json;

constexpr int kManifestVersion = 1;

// An empty file gives an empty vector; nullopt means that the file could not be opened or that
// reading broke off.
std::optional<std::vector<uint8_t>> ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return bytes;
}

std::optional<json> ReadJson(const fs::path& path) {
    std::optional<std::vector<uint8_t>> bytes = ReadFile(path);
    if (!bytes) {
        Log::Error("catalogue: cannot read {}", path.string());
        return std::nullopt;
    }
    // With exceptions switched off, malformed text, an empty file included, yields a discarded
    // value instead of throwing.
    json value = json::parse(*bytes, nullptr, false);
    if (value.is_discarded()) Log::Error("catalogue: {} is not valid JSON", path.string());
    return value.is_discarded() ? std::nullopt : std::optional<json>(std::move(value));
}

// An opponent override set (engine/anim/AnimatorOverrideController.h): at least its
// "overrides", from the shared state machine's clip names to this set's clips. The clips and
// the base controller are the animator's to check when it loads the set.
bool IsOverrideSet(const json& value) {
    // The order of the tests matters: operator[] on a const object requires the key to exist, so
    // contains must come first.
    if (!value.is_object() || !value.contains("overrides") || !value["overrides"].is_object() ||
        value["overrides"].empty())
        return false;
    // get_ref throws on another type, so is_string has to be tested before it.
    for (const auto& entry : value["overrides"].items())
        if (!entry.value().is_string() || entry.value().get_ref<const std::string&>().empty()) return false;
    return true;
}

// A missing key, a value of another type and a `song` that is not an object all give the empty
// string, so callers need only one emptiness test.
std::string TextOrEmpty(const json& song, std::string_view key) {
    auto found = song.find(key);
    return found != song.end() && found->is_string() ? found->get<std::string>() : std::string();
}

class Builder {
public:
    // The manifest lies two levels below the generator's folder: for "gen/catalogue/songs.json",
    // generated_ is "gen". The initialisers depend on one another in member declaration order:
    // resources_, then roots_, then scope_.
    explicit Builder(const CatalogueBuilder::Paths& paths)
        : paths_(paths), generated_(paths.manifest.parent_path().parent_path()), resources_(paths.output / "Resources"),
          roots_({resources_}), scope_(roots_) {}

    bool Run() {
        std::optional<json> manifest = ReadJson(paths_.manifest);
        if (!manifest) return false;
        // is_object has to come first, because operator[] with a text key throws on an array or a
        // plain value. A missing version reads as 0 and is refused; a missing list becomes null,
        // which is not an array.
        if (!manifest->is_object() || manifest->value("version", 0) != kManifestVersion ||
            !(*manifest)["songs"].is_array() || !(*manifest)["mods"].is_array()) {
            Log::Error("catalogue: {} is not a version {} song manifest", paths_.manifest.string(), kManifestVersion);
            return false;
        }
        // Earlier outputs go only once the manifest has been accepted, so a refused manifest
        // leaves the previous catalogue in place.
        RemoveEarlierOutputs();
        // This pass must finish before the first AddSong. SongAsset writes a shared set once, so
        // if a downloadable song came first and the set were not yet known as built-in, it would
        // be packed for the server for good.
        for (const json& song : (*manifest)["songs"])
            if (song.is_object() && song.value("builtIn", false)) builtInSets_.insert(TextOrEmpty(song, "opponentSet"));
        for (const json& song : (*manifest)["songs"]) AddSong(song);
        WriteTable((*manifest)["mods"]);
        return ok_;
    }

private:
    // Only latches the result; callers decide whether to skip the rest of their item, and the run
    // goes on to the next one.
    bool Fail() { return ok_ = false; }

    void RemoveEarlierOutputs() {
        std::error_code error;
        // Only the paths this builder writes are listed, so other content below Resources
        // survives. A path that does not exist is not an error for remove_all.
        for (const fs::path& path : {paths_.output / "server", resources_ / "Song", resources_ / "AssetPath",
                                     resources_ / "Music", resources_ / "Animator", resources_ / "Song Table.json"})
            fs::remove_all(path, error);
    }

    void WriteText(const fs::path& path, const std::string& text) {
        FileHelper::SaveResult saved = FileHelper::SaveFile(
            std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()), path.string(), true);
        if (!saved.path) {
            Log::Error("catalogue: {}", saved.error);
            Fail();
        }
    }

    void WriteRecord(const std::string& resourcePath, const AssetPath& record) {
        WriteText(resources_ / (resourcePath + ".json"), record.ToJson().dump(2) + "\n");
    }

    // The same archive for every platform folder of the server tree.
    void WriteArchive(AssetArchiveWriter& writer, const AssetPath& record) {
        for (std::string_view platform : CatalogueBuilder::Platforms) {
            fs::path destination = paths_.output / "server" / platform / record.rootFolder / record.remotePath;
            if (!writer.Write(destination)) Fail(); // the writer logged why
        }
    }

    // For nameJson "sunny-sidewalk", a built-in song gets Resources/Music/sunny-sidewalk.mp3.
    // Otherwise the archive is server/<platform>/Music/sunny-sidewalk, with the single entry
    // "sunny-sidewalk.mp3". The record is returned even after a failure, which is reported through
    // ok_ alone.
    AssetPath MusicRecord(const std::string& nameJson, bool builtIn, const fs::path& music) {
        if (builtIn) {
            AssetPath record{true, "Music", nameJson, ""};
            std::error_code error;
            // A failure here is not tested by itself: copy_file sets `error` anew and fails too
            // when the folder is missing.
            fs::create_directories(resources_ / "Music", error);
            fs::copy_file(music, resources_ / "Music" / (nameJson + ".mp3"), fs::copy_options::overwrite_existing,
                          error);
            if (error) {
                Log::Error("catalogue: cannot copy the music of \"{}\" ({}): {}", nameJson, music.string(),
                           error.message());
                Fail();
            }
            return record;
        }
        AssetPath record{false, "Music", "", nameJson};
        AssetArchiveWriter writer;
        // MP3 data is already compressed, so it is stored as it is.
        if (!writer.AddFile(record.remotePath + ".mp3", music, AssetArchiveWriter::Compression::Store))
            Fail();
        else
            WriteArchive(writer, record);
        return record;
    }

    // Writes an authored asset once, however many songs name it; returns its record's path.
    // An opponent set that a built-in song names ships with the game, so that song poses with
    // no download; every other asset is packed for the file server.
    std::string SongAsset(std::string_view rootFolder, const std::string& name, const std::string& song) {
        std::string resourcePath = fmt::format("AssetPath/{}/{}", rootFolder, name);
        // The path is marked before the asset is checked, so a bad asset shared by several songs
        // is logged once; later songs just get the path, and ok_ is false by then.
        if (!packed_.insert(resourcePath).second) return resourcePath;
        if (!engine::ResourceRoots::IsSafePath(name)) {
            Log::Error("catalogue: song \"{}\" names {} \"{}\", which is not a plain name", song, rootFolder, name);
            Fail();
            return resourcePath;
        }
        AssetPath record{false, std::string(rootFolder), "", name};
        fs::path source = paths_.remoteContent / rootFolder / (name + ".json");
        std::optional<json> value = ReadJson(source);
        if (!value) {
            Log::Error("catalogue: song \"{}\" needs {} \"{}\", authored as {}", song, rootFolder, name,
                       source.string());
            Fail();
            return resourcePath;
        }
        bool isAnimator = rootFolder == "Animator";
        // Any root folder other than "Animator" is checked as a prefab. Component types unknown to
        // this build do not make a stage invalid.
        bool valid =
            isAnimator
                ? IsOverrideSet(*value)
                : engine::JsonPrefab::FromJson(*value, name, engine::JsonPrefab::UnknownComponents::LeaveOut).Ok();
        if (!valid) {
            Log::Error("catalogue: {} is not {}", source.string(),
                       isAnimator ? "an override set (\"overrides\": clip names to clip names)" : "a JSON prefab");
            Fail();
            return resourcePath;
        }
        // The parsed value is written out again in compact form, so the authored file's layout
        // does not reach the output.
        std::string text = value->dump();
        if (isAnimator && builtInSets_.contains(name)) {
            WriteText(resources_ / rootFolder / (name + ".json"), text);
            WriteRecord(resourcePath, AssetPath{true, std::string(rootFolder), name, ""});
            return resourcePath;
        }
        AssetArchiveWriter writer;
        // The level controller asks for "<remotePath>.overrideController" and a stage by its short name.
        writer.Add(isAnimator ? record.remotePath + ".overrideController" : record.ShortName(),
                   std::vector<uint8_t>(text.begin(), text.end()));
        WriteArchive(writer, record);
        WriteRecord(resourcePath, record);
        return resourcePath;
    }

    void AddSong(const json& entry) {
        std::string nameJson = TextOrEmpty(entry, "nameJson");
        std::string nameSong = TextOrEmpty(entry, "nameSong");
        std::string musicFile = TextOrEmpty(entry, "music");
        // An entry that is not an object is refused here too, since its texts all read as empty;
        // the value and contains calls below rely on that. The name must also have no "/", because
        // it serves as a file name directly below Song and Music.
        if (!engine::ResourceRoots::IsSafePath(nameJson) || nameJson.find('/') != std::string::npos ||
            nameSong.empty() || musicFile.empty()) {
            Log::Error("catalogue: manifest song without a plain \"nameJson\", a \"nameSong\" or a \"music\" file: {}",
                       entry.dump());
            Fail();
            return;
        }
        std::string musicPath = "AssetPath/Music/" + nameJson;
        // The music record has to be on disk before OnChangeJson runs below, as that reads records
        // from this run.
        WriteRecord(musicPath, MusicRecord(nameJson, entry.value("builtIn", false), generated_ / musicFile));
        std::string opponentSet = TextOrEmpty(entry, "opponentSet");
        std::string customLevel = TextOrEmpty(entry, "customLevel");
        // The song's cover, generated beside the catalogue; a song without one shows its colour.
        const std::string cover = TextOrEmpty(entry, "cover");
        // Covers are named without their extension: "Covers/dawn" needs Resources/Covers/dawn.svg
        // in the generator's folder. A refused cover leaves the song without a record, although
        // its music has already been written.
        if (!cover.empty() &&
            (!engine::ResourceRoots::IsSafePath(cover) || !fs::exists(generated_ / "Resources" / (cover + ".svg")))) {
            Log::Error("catalogue: song \"{}\" names a cover \"{}\" that was not generated", nameJson, cover);
            Fail();
            return;
        }
        json song = {
            {"config", false},
            {"nameSong", nameSong},
            {"nameJson", nameJson},
            {"music", musicPath},
            {"enemyAnimator", opponentSet.empty() ? json() : json(SongAsset("Animator", opponentSet, nameJson))},
            {"customLevel", customLevel.empty() ? json() : json(SongAsset("CustomLevel", customLevel, nameJson))},
            {"icon", cover.empty() ? json() : json(cover)},
            {"childIcon", nullptr},
            {"difficult", DifficultsJson()},
            {"preview", entry.contains("preview") ? entry["preview"] : json()},
        };
        // The authoring step derives the display name from the chart name; a manifest name
        // that differs is kept as set by hand.
        Song derived;
        // Only nameJson is set, so the display name that comes out is the derived one, untouched
        // by the manifest's.
        derived.nameJson = nameJson;
        derived.OnChangeJson();
        if (derived.nameSong != nameSong) song["config"] = true;
        WriteText(resources_ / "Song" / (nameJson + ".json"), song.dump(2) + "\n");
    }

    // The list comes from a default-constructed Song, so each song gets the same difficulties,
    // whatever the manifest says.
    static json DifficultsJson() {
        json list = json::array();
        // The loop keeps the temporary Song alive because `difficult` is a data member; through a
        // getter returning a reference, the list could dangle.
        for (const Song::Difficult& difficult : Song().difficult)
            list.push_back({{"type", DifficultEx::GetName(difficult.type)}, {"duration", difficult.duration}});
        return list;
    }

    // Mods and their songs keep the manifest's order. The song name "sunny-sidewalk" becomes the
    // resource path "Song/sunny-sidewalk", without ".json".
    void WriteTable(const json& mods) {
        json table = {{"mod", json::array()}};
        for (const json& entry : mods) {
            json songs = json::array();
            for (const json& name : entry.value("songs", json::array())) {
                if (name.is_string()) {
                    songs.push_back("Song/" + name.get<std::string>());
                } else {
                    Log::Error("catalogue: manifest mod \"{}\" lists a song that is not a name",
                               entry.value("nameMod", ""));
                    Fail();
                }
            }
            table["mod"].push_back({{"nameMod", entry.value("nameMod", "")}, {"songs", std::move(songs)}});
        }
        WriteText(resources_ / "Song Table.json", table.dump(2) + "\n");
    }

    // Held by reference, so the caller's Paths must outlive the builder.
    const CatalogueBuilder::Paths& paths_;
    fs::path generated_; // the content generator's folder, which the manifest's file names start from
    fs::path resources_;
    // OnChangeJson reads the records this run writes.
    engine::ResourceRoots roots_;
    // Must stay declared after roots_, which it refers to: it is then built later and destroyed
    // earlier.
    engine::ServiceScope<engine::ResourceRoots> scope_;
    // Holds full resource paths, so an opponent set and a stage may share a name.
    std::set<std::string> packed_;
    std::set<std::string> builtInSets_; // opponent sets named by a built-in song
    bool ok_ = true;
};

} // namespace

// A new Builder for each call means that no flag or packed name carries over from an earlier
// build.
bool CatalogueBuilder::Build(const Paths& paths) { return Builder(paths).Run(); }

} // namespace game
