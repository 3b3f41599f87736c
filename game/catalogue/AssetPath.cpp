/*
 * Turns an asset record into a place to load from: local records read the game's resources, others
 * an archive in the cache folder that Download fetches from RemoteUrl. A newly fetched archive is
 * checked before success is reported. The LoadObject specialisations share LoadAssetBytes, which
 * picks the source, and then turn the bytes into their own type. A cached archive found unusable
 * is renamed or removed, so IsDownloaded turns false and the next Download fetches it again.
 */
#include "game/catalogue/AssetPath.h"

#include "game/catalogue/AssetBundleManager.h"
#include "game/catalogue/FileHelper.h"

#include "engine/assets/AssetArchive.h"
#include "engine/assets/JsonPrefab.h"
#include "engine/assets/ResourceRoots.h"
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <span>
#include <system_error>

namespace game {
namespace {

namespace fs = std::filesystem;
using engine::Log;

// Percent-encodes everything but unreserved characters and "/", so a build folder with
// spaces still gives a valid file:// address.
std::string EncodePath(std::string_view path) {
    std::string encoded;
    for (char c : path) {
        // Taken as unsigned because isalnum is undefined for negative values, and so that each
        // byte prints as two hex digits: a space becomes "%20", the byte 0xC3 "%C3".
        auto byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~')
            encoded += c;
        else
            encoded += fmt::format("%{:02X}", byte);
    }
    return encoded;
}

std::string WithTrailingSlash(std::string address) {
    if (!address.empty() && address.back() != '/') address += '/';
    return address;
}

void Report(const AssetPath::Progress& onUpdate, float progress) {
    if (onUpdate) onUpdate(progress);
}
void Report(const AssetPath::Complete& complete, bool inCache) {
    if (complete) complete(inCache);
}

// The next Download finds no cache file and fetches the archive again.
void MoveAside(const fs::path& archive, const std::string& why) {
    // The new name stays in the same folder and keeps the data while freeing the cache name. An
    // earlier ".corrupt" file of that name is replaced.
    fs::path aside = archive.string() + ".corrupt";
    std::error_code error;
    fs::rename(archive, aside, error);
    if (error)
        Log::Error("catalogue: cached archive {} cannot be read ({}) nor moved aside: {}", archive.string(), why,
                   error.message());
    else
        Log::Error("catalogue: cached archive {} cannot be read ({}); moved aside to {} so that it is downloaded again",
                   archive.string(), why, aside.string());
}

// The limit for one kind of entry: its setting when that allows more, else the default.
size_t EntryLimit(std::string_view settingKey, size_t defaultBytes) {
    // Held below 2^53 bytes, where a double still counts every byte and a size_t holds it.
    constexpr double kMaxLimitBytes = 9007199254740992.0;
    double setting = engine::Settings::Current().GetNumberIn(settingKey, 0, 0, kMaxLimitBytes);
    // A setting can only raise the limit: with a default of 100, a setting of 50 still gives 100,
    // and 200 gives 200.
    return setting > static_cast<double>(defaultBytes) ? static_cast<size_t>(setting) : defaultBytes;
}

// A body that arrived whole may still be no archive the game can use (a server's error page
// served as 200, a body cut where no length was announced, an entry declaring more than any
// limit allows): removed at once, so the download fails now and the next one tries again.
bool KeepIfArchive(const std::string& file) {
    std::string why;
    {
        // The block ends the archive's life before the file is removed below, since some systems
        // refuse to delete an open file.
        engine::AssetArchive archive = engine::AssetArchive::Open(file);
        if (!archive.IsOpen()) why = archive.Error();
        // Which kind an entry will be loaded as is not known yet, so the check uses the largest of
        // the three limits; the limit of its kind applies when the entry is read.
        const size_t largest = std::max({EntryLimit("assetLimitMusicBytes", AssetPath::kMusicLimitBytes),
                                         EntryLimit("assetLimitJsonBytes", AssetPath::kJsonLimitBytes),
                                         EntryLimit("assetLimitOtherBytes", AssetPath::kOtherLimitBytes)});
        for (const std::string& name : archive.IsOpen() ? archive.EntryNames() : std::vector<std::string>()) {
            if (archive.DeclaredSize(name).value_or(0) > largest)
                why = fmt::format("its entry \"{}\" declares {} bytes, over the limit of {}", name,
                                  *archive.DeclaredSize(name), largest);
        }
    }
    if (why.empty()) return true;
    std::error_code error;
    fs::remove(file, error);
    Log::Error("catalogue: downloaded {} is not a usable asset archive ({}); removed", file, why);
    return false;
}

// A missing member gives empty text, a text member its value, and a member of another type
// nullopt, which makes FromJson reject the whole record.
std::optional<std::string> TextMember(const nlohmann::json& value, std::string_view key, std::string_view source) {
    auto found = value.find(key);
    if (found == value.end()) return std::string();
    if (!found->is_string()) {
        Log::Error("catalogue: {}: \"{}\" must be text", source, key);
        return std::nullopt;
    }
    return found->get<std::string>();
}

} // namespace

std::string AssetPath::DefaultRemotePath(std::string_view platformFolder) {
    return "file://" + EncodePath(std::string(BEATROAD_GENERATED_DIR) + "/server/" + std::string(platformFolder) + "/");
}

std::string AssetPath::RemotePathAndroid() {
    return engine::Settings::Current().GetString(RemotePathAndroidKey, DefaultRemotePath("Android"));
}

std::string AssetPath::RemotePathIos() {
    return engine::Settings::Current().GetString(RemotePathIosKey, DefaultRemotePath("Ios"));
}

// RemoteUrl appends the folder straight to this, so the slash is added when the setting lacks it.
std::string AssetPath::RemoteBase() { return WithTrailingSlash(RemotePathAndroid()); }

// Writes the key that RemoteBase reads, but into the given settings; downloads see it only if
// those are Settings::Current().
void AssetPath::SetRemoteBase(engine::Settings& settings, std::string url) {
    settings.Set(std::string(RemotePathAndroidKey), std::move(url));
}

std::string AssetPath::RemoteUrl() const { return RemoteBase() + rootFolder + "/" + remotePath; }

std::optional<fs::path> AssetPath::CacheFile() const {
    // Both parts come from the record and end up in a path on disk, so one part failing the check
    // is enough to refuse it. Callers must handle nullopt.
    if (!engine::ResourceRoots::IsSafePath(rootFolder) || !engine::ResourceRoots::IsSafePath(remotePath)) {
        Log::Error(
            "catalogue: refused asset record (rootFolder \"{}\", remotePath \"{}\"): its cache file must stay inside \"{}\"",
            rootFolder, remotePath, LocalPath);
        return std::nullopt;
    }
    return fs::path(FileHelper::GetWritablePath(LocalPath) + rootFolder + "/" + remotePath);
}

std::string AssetPath::ResourcePath() const { return rootFolder + "/" + localPath; }

std::string AssetPath::ShortName() const {
    size_t slash = remotePath.rfind('/');
    // Keeps what follows the last slash: "x/one.zip" gives "one.zip", and a path without a slash
    // is returned whole. LoadAssetBytes uses the result as its default entry name.
    return slash == std::string::npos ? remotePath : remotePath.substr(slash + 1);
}

std::string AssetPath::GetName() const { return remotePath.empty() ? "null" : ShortName(); }

bool AssetPath::IsDownloaded() const {
    if (isLocal) return true;
    std::optional<fs::path> cache = CacheFile();
    std::error_code error;
    // A refused record counts as not downloaded. With the error_code, a file system error gives
    // false instead of an exception.
    return cache && fs::exists(*cache, error);
}

// Calls `complete` once on each path, with whether the archive is in the cache. A refused record
// or a file already cached is reported before this returns; a transfer reports from
// AssetBundleManager's routine.
void AssetPath::Download(Complete complete, Progress onUpdate, Failed onFailure) const {
    std::optional<fs::path> cache = CacheFile();
    if (!cache) {
        if (onFailure) onFailure(DownloadFailure::ServerError);
        Report(complete, false);
        return;
    }
    std::error_code error;
    if (fs::exists(*cache, error)) {
        // Here `complete` comes before the final progress; after a transfer the final progress
        // comes first. Code that reacts to both must accept either order.
        Report(complete, true);
        Report(onUpdate, 1);
        return;
    }
    std::string cachePath = cache->string();
    // Captures copies and not this, so the record may be gone by the time the transfer ends.
    auto saved = [complete, onUpdate, onFailure, cachePath](bool success,
                                                            const AssetBundleManager::Received& received) {
        DownloadFailure why = received.failure;
        if (success) {
            // The body was streamed beside the cache file and renamed onto it when whole.
            Log::Debug("catalogue: AssetBundleManager > DownloadAsset_WWW : download success");
            Log::Info("save ok: {}", cachePath);
            // A complete transfer can still fail here: the outcome then turns into ServerError,
            // the last progress of 1 is left out, and onFailure runs before `complete`.
            success = KeepIfArchive(cachePath);
            why = DownloadFailure::ServerError; // it served something that is not the song's archive
        }
        if (success) Report(onUpdate, 1);
        if (!success && onFailure) onFailure(why);
        Report(complete, success);
    };
    AssetBundleManager::Instance().StartDownloadAsset(RemoteUrl(), std::move(saved), onUpdate, *cache);
}

void AssetPath::Download() const {
    Download([](bool inCache) { Log::Info("Save: {}", inCache ? "True" : "False"); },
             [](float progress) { Log::Info("{}", progress); });
}

void AssetPath::DiscardCache(std::string_view why) const {
    if (isLocal) return;
    std::optional<fs::path> cache = CacheFile();
    std::error_code error;
    // The existence check avoids a rename error in the log when the archive is already gone.
    if (cache && fs::exists(*cache, error)) MoveAside(*cache, std::string(why));
}

size_t AssetPath::RemoveUnfinishedDownloads() {
    const fs::path cache = FileHelper::GetWritablePath(LocalPath);
    std::error_code error;
    // Collected first and removed afterwards, because removing files while the iterator walks the
    // same tree could upset the walk. If the cache folder is missing, the error is set at once and
    // the loop does not start.
    std::vector<fs::path> unfinished;
    for (auto it = fs::recursive_directory_iterator(cache, error); !error && it != fs::recursive_directory_iterator();
         it.increment(error)) {
        const std::string name = it->path().filename().string();
        // Judged by name alone, not by whether a transfer is still writing the file, so this
        // belongs before the first download.
        if (it->is_regular_file(error) &&
            (name.find(".part-") != std::string::npos || name.find(".save-") != std::string::npos))
            unfinished.push_back(it->path());
    }
    size_t removed = 0;
    for (const fs::path& file : unfinished) {
        if (fs::remove(file, error))
            ++removed;
        else
            Log::Warning("catalogue: cannot remove the unfinished download {}: {}", file.string(), error.message());
    }
    if (removed > 0) Log::Info("catalogue: removed {} unfinished downloads from {}", removed, cache.string());
    return removed;
}

// A file that is not there is only reported. An archive that cannot be opened, lacks the entry or
// fails to read it is moved aside, so the name passed in has to be one the archive should hold.
std::optional<std::vector<uint8_t>> AssetPath::ReadArchiveEntry(const fs::path& file, const std::string& name,
                                                                size_t maxBytes) const {
    std::error_code error;
    if (!fs::exists(file, error)) {
        Log::Error("catalogue: asset \"{}\" is not loaded: its archive {} is not downloaded", name, file.string());
        return std::nullopt;
    }
    engine::AssetArchive archive = engine::AssetArchive::Open(file);
    if (!archive.IsOpen()) {
        MoveAside(file, archive.Error());
        return std::nullopt;
    }
    if (!archive.Contains(name)) {
        // Closed before the rename, which some systems refuse for an open file.
        archive.Close();
        MoveAside(file, "it holds no asset \"" + name + "\"");
        return std::nullopt;
    }
    std::optional<std::vector<uint8_t>> bytes = archive.Read(name, maxBytes);
    if (!bytes) {
        // The reason is copied out before Close, while the archive still holds it.
        std::string why = archive.Error();
        archive.Close();
        MoveAside(file, why);
    }
    return bytes;
}

// assetName is an output that callers use for names and messages. A local record ignores
// customNameBundle and maxBytes; a cached one reads the entry named by customNameBundle, or
// ShortName() when that is empty.
std::optional<std::vector<uint8_t>> AssetPath::LoadAssetBytes(std::string_view customNameBundle, std::string& assetName,
                                                              size_t maxBytes) const {
    if (isLocal) {
        assetName = ResourcePath();
        return engine::Resources::LoadBytes(assetName);
    }
    assetName = customNameBundle.empty() ? ShortName() : std::string(customNameBundle);
    std::optional<fs::path> cache = CacheFile();
    if (!cache) return std::nullopt;
    return ReadArchiveEntry(*cache, assetName, maxBytes);
}

template <>
engine::AudioClip AssetPath::LoadObject<engine::AudioClip>(std::string_view customNameBundle) const {
    std::string name;
    std::optional<std::vector<uint8_t>> bytes =
        LoadAssetBytes(customNameBundle, name, EntryLimit("assetLimitMusicBytes", kMusicLimitBytes));
    if (!bytes) return {};
    // The clip is named like a clip loaded from a file: after the asset's stem.
    engine::AudioClip clip =
        engine::AudioClip::LoadMemory(fs::path(name).stem().string(), std::as_bytes(std::span(*bytes))).clip;
    // Music that does not decode counts against the archive, which is moved aside; for a local
    // asset DiscardCache does nothing. The caller gets the empty clip either way.
    if (clip.IsEmpty()) DiscardCache("its music \"" + name + "\" does not decode");
    return clip;
}

template <>
nlohmann::json AssetPath::LoadObject<nlohmann::json>(std::string_view customNameBundle) const {
    std::string name;
    std::optional<std::vector<uint8_t>> bytes =
        LoadAssetBytes(customNameBundle, name, EntryLimit("assetLimitJsonBytes", kJsonLimitBytes));
    if (!bytes) return nullptr;
    // With exceptions turned off, bad input comes back as a discarded value. Callers get JSON null
    // for a failure, but also for an asset whose whole text is null, and that one leaves the cache
    // alone.
    nlohmann::json value = nlohmann::json::parse(*bytes, nullptr, false);
    if (value.is_discarded()) {
        Log::Error("catalogue: asset \"{}\" is not valid JSON", name);
        DiscardCache("its asset \"" + name + "\" is not valid JSON");
        return nullptr;
    }
    return value;
}

template <>
engine::PrefabRef AssetPath::LoadObject<engine::PrefabRef>(std::string_view customNameBundle) const {
    std::string name;
    std::optional<std::vector<uint8_t>> bytes =
        LoadAssetBytes(customNameBundle, name, EntryLimit("assetLimitJsonBytes", kJsonLimitBytes));
    if (!bytes) return nullptr;
    // The view points into bytes, which has to stay alive until the parse is done.
    std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
    // Archives made for a newer game may name component types this build does not have yet.
    engine::PrefabRef prefab = engine::JsonPrefab::Parse(text, fs::path(name).filename().string(),
                                                         engine::JsonPrefab::UnknownComponents::LeaveOutWarning)
                                   .prefab;
    if (!prefab) DiscardCache("its stage \"" + name + "\" does not load");
    return prefab;
}

template <>
std::string AssetPath::LoadObject<std::string>(std::string_view customNameBundle) const {
    std::string name;
    std::optional<std::vector<uint8_t>> bytes =
        LoadAssetBytes(customNameBundle, name, EntryLimit("assetLimitOtherBytes", kOtherLimitBytes));
    // A failed load and an asset of zero length both give an empty string, so the result alone
    // does not tell them apart.
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
}

template <>
std::vector<uint8_t> AssetPath::LoadObject<std::vector<uint8_t>>(std::string_view customNameBundle) const {
    std::string name;
    // The bytes are returned as stored, so there is no decoding step here that could discard the
    // cache.
    return LoadAssetBytes(customNameBundle, name, EntryLimit("assetLimitOtherBytes", kOtherLimitBytes))
        .value_or(std::vector<uint8_t>());
}

std::optional<AssetPath> AssetPath::Load(std::string_view resourcePath) {
    std::optional<nlohmann::json> value = engine::Resources::LoadJson(resourcePath);
    if (!value) return std::nullopt;
    return FromJson(*value, resourcePath);
}

std::optional<AssetPath> AssetPath::FromJson(const nlohmann::json& value, std::string_view source) {
    if (!value.is_object()) {
        Log::Error("catalogue: {}: an asset path must be a JSON object", source);
        return std::nullopt;
    }
    AssetPath record;
    // An absent "isLocal" keeps the record's default, while a value of another type, such as the
    // text "true", rejects the record.
    auto isLocal = value.find("isLocal");
    if (isLocal != value.end()) {
        if (!isLocal->is_boolean()) {
            Log::Error("catalogue: {}: \"isLocal\" must be true or false", source);
            return std::nullopt;
        }
        record.isLocal = isLocal->get<bool>();
    }
    std::optional<std::string> rootFolder = TextMember(value, "rootFolder", source);
    std::optional<std::string> localPath = TextMember(value, "localPath", source);
    std::optional<std::string> remotePath = TextMember(value, "remotePath", source);
    // Tests whether the optionals hold a value, not whether the text is empty: a record without
    // "remotePath" passes. The three are read first, so each member of a wrong type is logged.
    if (!rootFolder || !localPath || !remotePath) return std::nullopt;
    record.rootFolder = std::move(*rootFolder);
    record.localPath = std::move(*localPath);
    record.remotePath = std::move(*remotePath);
    return record;
}

nlohmann::json AssetPath::ToJson() const {
    // Writes the same four keys that FromJson reads, so a record survives the round trip.
    return {{"isLocal", isLocal}, {"rootFolder", rootFolder}, {"localPath", localPath}, {"remotePath", remotePath}};
}

} // namespace game
