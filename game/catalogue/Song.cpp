/*
 * Builds a song from JSON and keeps the player's values for it in the key-value store. Load
 * fetches the JSON and passes it to FromJson, which runs the Read helpers over a fresh Song and
 * hands it out only when every member passed, so a caller never sees a half-read one. The stored
 * accessors depend on nameSong alone: two songs with the same display name share score, purchase
 * and difficulty, and renaming a song detaches it from what was stored.
 */
#include "game/catalogue/Song.h"

#include "game/catalogue/DifficultEx.h"

#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/store/KeyValueStore.h"

#include <algorithm>

namespace game {
namespace {

using engine::Log;
using json = nlohmann::json;

// Plain ASCII on purpose: the result does not depend on the locale, and bytes outside A-Z and a-z,
// such as those of UTF-8 letters, pass through unchanged.
bool IsLower(char c) { return c >= 'a' && c <= 'z'; }
char ToUpper(char c) { return IsLower(c) ? static_cast<char>(c - 'a' + 'A') : c; }
char ToLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// False means only a member of the wrong type. An absent or null one returns true and leaves `out`
// as it was, so required members must be checked by the caller.
bool ReadText(const json& value, std::string_view key, std::string_view source, std::string& out) {
    auto found = value.find(key);
    if (found == value.end() || found->is_null()) return true;
    if (!found->is_string()) {
        Log::Error("catalogue: {}: \"{}\" must be text", source, key);
        return false;
    }
    out = found->get<std::string>();
    return true;
}

// A member naming an AssetPath data asset by resource path; null or absent is none.
bool ReadAssetPath(const json& value, std::string_view key, std::string_view source, std::optional<AssetPath>& out) {
    std::string path;
    if (!ReadText(value, key, source, path)) return false;
    // No path is a success with `out` still unset, so true alone does not promise a record.
    if (path.empty()) return true;
    out = AssetPath::Load(path);
    if (!out) Log::Error("catalogue: {}: its \"{}\" asset \"{}\" did not load", source, key, path);
    return out.has_value();
}

// An absent list keeps the defaults of Song, but null is an error here, unlike in the other
// readers. An empty array is accepted and leaves the song without difficulties.
bool ReadDifficults(const json& value, std::string_view source, std::vector<Song::Difficult>& out) {
    auto found = value.find("difficult");
    if (found == value.end()) return true;
    if (!found->is_array()) {
        Log::Error("catalogue: {}: \"difficult\" must be an array", source);
        return false;
    }
    // The default entries must go first, or the file's entries would be added behind them and
    // GetDifficult would keep finding the defaults.
    out.clear();
    for (const json& entry : *found) {
        std::optional<DifficultType> type;
        if (entry.is_object() && entry.contains("type") && entry["type"].is_string())
            type = DifficultEx::FromName(entry["type"].get<std::string>());
        // The order of the tests matters: `type` is set only for an object, and operator[] on a
        // const json needs the key to exist, so contains comes before each lookup.
        if (!type || !entry.contains("duration") || !entry["duration"].is_number() ||
            entry["duration"].get<double>() <= 0) {
            Log::Error(
                "catalogue: {}: each difficulty needs a \"type\" (Easy, Normal or Hard) and a positive \"duration\"",
                source);
            return false;
        }
        out.push_back({*type, entry["duration"].get<float>()});
    }
    return true;
}

// "preview": {"start": seconds, "seconds": seconds, "clip": resource path}; null or absent is none.
bool ReadPreview(const json& value, std::string_view source, std::optional<Song::Preview>& out) {
    auto found = value.find("preview");
    if (found == value.end() || found->is_null()) return true;
    const bool valid = found->is_object() && found->contains("start") && (*found)["start"].is_number() &&
                       (*found)["start"].get<double>() >= 0 && found->contains("seconds") &&
                       (*found)["seconds"].is_number() && (*found)["seconds"].get<double>() > 0 &&
                       found->contains("clip") && (*found)["clip"].is_string();
    if (!valid) {
        Log::Error("catalogue: {}: \"preview\" needs a \"start\" (0 or more), a positive \"seconds\" and a \"clip\"",
                   source);
        return false;
    }
    out = Song::Preview{(*found)["start"].get<float>(), (*found)["seconds"].get<float>(),
                        (*found)["clip"].get<std::string>()};
    return true;
}

} // namespace

std::optional<Song::Difficult> Song::GetDifficult(DifficultType type) const {
    auto found =
        std::find_if(difficult.begin(), difficult.end(), [type](const Difficult& d) { return d.type == type; });
    if (found == difficult.end()) return std::nullopt;
    return *found;
}

// For "laser-lagoon" this gives the name "Laser Lagoon" and the music path
// "AssetPath/Music/laser-lagoon". The name changes even when the music fails to load, and the
// stored keys change with it.
void Song::OnChangeJson() {
    if (config) return;
    std::string spaced = nameJson;
    std::replace(spaced.begin(), spaced.end(), '-', ' ');
    nameSong = CapitalizeFirstLetter(spaced);
    std::string musicPath = "AssetPath/Music/" + nameJson;
    if (std::optional<AssetPath> record = AssetPath::Load(musicPath))
        music = std::move(*record);
    else
        Log::Error("catalogue: song \"{}\" keeps its music: \"{}\" did not load", nameJson, musicPath);
}

// Lowering everything first means capitals inside a word are lost: "DJ bot" becomes "Dj Bot". Only
// a space starts a new word, so OnChangeJson replaces the hyphens before calling this.
std::string Song::CapitalizeFirstLetter(std::string_view value) {
    std::string result(value);
    std::transform(result.begin(), result.end(), result.begin(), ToLower);
    for (size_t i = 0; i < result.size(); ++i)
        if (i == 0 || result[i - 1] == ' ') result[i] = ToUpper(result[i]);
    return result;
}

namespace {

// A stored key put together on the stack; only a name too long for the buffer takes the heap.
class StoredKey {
public:
    StoredKey(std::string_view prefix, std::string_view name) {
        // No terminator is stored, so all 128 bytes are usable: with the 20 characters of
        // "CurrentDifficultKey_", a name of up to 108 bytes stays on the stack.
        if (prefix.size() + name.size() <= sizeof buffer_) {
            std::copy(prefix.begin(), prefix.end(), buffer_);
            std::copy(name.begin(), name.end(), buffer_ + prefix.size());
            view_ = {buffer_, prefix.size() + name.size()};
        } else {
            long_ = std::string(prefix) + std::string(name);
            view_ = long_;
        }
    }
    // view_ points into this object's own buffer_ or long_, so a copied view would still refer to
    // the source object.
    StoredKey(const StoredKey&) = delete;
    StoredKey& operator=(const StoredKey&) = delete;

    std::string_view View() const { return view_; }

private:
    char buffer_[128];
    std::string long_;
    std::string_view view_;
};

} // namespace

// The temporary key lives until the end of the full expression, which keeps its view valid during
// the store call. Do not keep the view in a variable without the key.
int32_t Song::Score() const { return engine::Store().GetInt(StoredKey(ScoreKeyPrefix, nameSong).View(), 0); }
void Song::SetScore(int32_t score) const { engine::Store().SetInt(StoredKey(ScoreKeyPrefix, nameSong).View(), score); }

// SongItem::Buy writes this value through BoughtKey(), so both ways of spelling the key must stay
// the same.
bool Song::IsBought() const { return engine::Store().GetInt(StoredKey(BoughtKeyPrefix, nameSong).View(), 0) == 1; }
void Song::SetIsBought(bool bought) const {
    engine::Store().SetInt(StoredKey(BoughtKeyPrefix, nameSong).View(), bought ? 1 : 0);
}

// The stored integer is cast without a range check; SongItem::Init does its own and falls back to
// Easy.
DifficultType Song::CurrentDifficult() const {
    const StoredKey key(CurrentDifficultKeyPrefix, nameSong);
    return static_cast<DifficultType>(engine::Store().GetInt(key.View(), static_cast<int32_t>(DifficultType::Easy)));
}
void Song::SetCurrentDifficult(DifficultType type) const {
    const StoredKey key(CurrentDifficultKeyPrefix, nameSong);
    engine::KeyValueStore& store = engine::Store();
    // A card shows its difficulty as it scrolls into sight: the value already kept needs no
    // commit (which would cost a frame of the list an allocation and a write).
    const auto value = static_cast<int32_t>(type);
    // HasKey is asked first so that a difficulty never stored before is written, whatever GetInt
    // gives for a missing key.
    if (store.HasKey(key.View()) && store.GetInt(key.View()) == value) return;
    store.SetInt(key.View(), value);
}

std::optional<Song> Song::Load(std::string_view resourcePath) {
    std::optional<json> value = engine::Resources::LoadJson(resourcePath);
    if (!value) return std::nullopt;
    return FromJson(*value, resourcePath);
}

std::optional<Song> Song::FromJson(const json& value, std::string_view resourcePath) {
    if (!value.is_object()) {
        Log::Error("catalogue: {}: a song must be a JSON object", resourcePath);
        return std::nullopt;
    }
    Song song;
    // "Song/laser-lagoon" gives the name "laser-lagoon"; a path without a slash is taken whole.
    size_t slash = resourcePath.rfind('/');
    song.name_ = std::string(slash == std::string_view::npos ? resourcePath : resourcePath.substr(slash + 1));
    auto config = value.find("config");
    if (config != value.end()) {
        if (!config->is_boolean()) {
            Log::Error("catalogue: {}: \"config\" must be true or false", resourcePath);
            return std::nullopt;
        }
        song.config = config->get<bool>();
    }
    std::string musicPath;
    std::optional<AssetPath> music;
    // The chain stops at the first failure, so one error is logged and later assets are not
    // loaded. Music is read only as text here, which lets the required names be checked before its
    // asset is loaded.
    if (!ReadText(value, "nameSong", resourcePath, song.nameSong) ||
        !ReadText(value, "nameJson", resourcePath, song.nameJson) ||
        !ReadText(value, "icon", resourcePath, song.icon) ||
        !ReadText(value, "childIcon", resourcePath, song.childIcon) ||
        !ReadText(value, "music", resourcePath, musicPath) || !ReadDifficults(value, resourcePath, song.difficult) ||
        !ReadAssetPath(value, "enemyAnimator", resourcePath, song.enemyAnimator) ||
        !ReadAssetPath(value, "customLevel", resourcePath, song.customLevel) ||
        !ReadPreview(value, resourcePath, song.preview))
        return std::nullopt;
    // ReadText accepts absent members, so missing, null and empty required values are all caught
    // here.
    if (musicPath.empty() || song.nameJson.empty() || song.nameSong.empty()) {
        Log::Error("catalogue: {}: a song needs \"nameSong\", \"nameJson\" and \"music\"", resourcePath);
        return std::nullopt;
    }
    if (!ReadAssetPath(value, "music", resourcePath, music)) return std::nullopt;
    // The dereference relies on the check of musicPath above: with a path that is not empty,
    // ReadAssetPath returns true only when the record loaded.
    song.music = std::move(*music);
    return song;
}

} // namespace game
