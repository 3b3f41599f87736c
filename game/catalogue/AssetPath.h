#pragma once
// Where one asset of a song lives (a data asset, "AssetPath/<root folder>/<name>"): among
// the built-in resources (`isLocal`), or in an asset archive on the remote file server that
// is downloaded once and then kept in the device cache for good.
//
//   remote address   RemoteBase() + rootFolder + "/" + remotePath
//   cache file       FileHelper::GetWritablePath("AssetBundles/") + rootFolder + "/" + remotePath
//   built-in path    rootFolder + "/" + localPath   (engine::Resources)
//   short name       remotePath after its last "/"
//
// The remote base addresses are settings ("remotePathAndroid", "remotePathIos" in
// engine::Settings; `--remote-base URL` overrides the one the build uses). Their default is a
// file:// address of the file-server tree the build writes (<build>/generated/server/), so
// the game runs with no server at all; any static HTTP(S) server of the same tree works.
//
// A cache path must stay inside the cache folder: a record whose `rootFolder` or
// `remotePath` is empty, absolute or holds a ".." segment is refused with a logged error
// (Download reports failure, IsDownloaded is false, LoadObject gives nothing). A cached
// archive that cannot be read, lacks the asked entry or holds an entry over its size limit is
// moved aside to "<cache file>.corrupt", so that the next Download fetches it again; a loader
// that finds an entry's content unusable does the same through DiscardCache.
//
// Entry size limits (bytes; the settings "assetLimitMusicBytes", "assetLimitJsonBytes" and
// "assetLimitOtherBytes" can raise them): music 64 MiB, JSON (opponent sets, custom stages)
// 16 MiB, anything else 64 MiB. The limit is checked before anything is allocated.
//
// Download runs its transfer on AssetBundleManager; every callback runs on the main thread.
// LoadObject reads files synchronously (a loading step). A record holds no run-time state.

#include "game/catalogue/DownloadFailure.h"

#include "engine/assets/Settings.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Prefab.h"

#include <nlohmann/json.hpp>

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

class AssetPath {
public:
    bool isLocal = false;   // true: a built-in resource; false: a remote archive
    std::string rootFolder; // one of Root
    std::string localPath;  // built-in resource below rootFolder (isLocal only)
    std::string remotePath; // archive below rootFolder, on the server and in the cache; may hold "/"

    // The root folders a record may name, for authoring.
    static constexpr std::array<std::string_view, 4> Root = {"Music", "Backgrounds", "Animator", "CustomLevel"};
    // The cache folder below the writable folder.
    static constexpr std::string_view LocalPath = "AssetBundles/";

    static constexpr std::string_view RemotePathAndroidKey = "remotePathAndroid";
    static constexpr std::string_view RemotePathIosKey = "remotePathIos";

    // The base addresses per target platform (settings, with the build's file-server tree as
    // default); each ends in "Android/" or "Ios/".
    static std::string RemotePathAndroid();
    static std::string RemotePathIos();
    // The base address this build downloads from. The desktop build stands in for the Android
    // one and uses RemotePathAndroid.
    static std::string RemoteBase();
    // `--remote-base URL`: replaces the base address this build downloads from.
    static void SetRemoteBase(engine::Settings& settings, std::string url);
    // file:// address of the platform folder ("Android" or "Ios") of the build's file-server tree.
    static std::string DefaultRemotePath(std::string_view platformFolder);

    std::string RemoteUrl() const;
    // Nullopt (logged) when rootFolder or remotePath would leave the cache folder.
    std::optional<std::filesystem::path> CacheFile() const;
    std::string ResourcePath() const;
    std::string ShortName() const;

    // "null" when remotePath is empty, otherwise the short name.
    std::string GetName() const;
    // True for built-in records; otherwise whether the cache file exists.
    bool IsDownloaded() const;

    using Complete = std::function<void(bool inCache)>;
    using Progress = std::function<void(float progress)>; // 0..1
    using Failed = std::function<void(DownloadFailure why)>;
    // Makes sure the archive is in the cache. Cached already: complete(true), then
    // onUpdate(1), at once, without a request. Otherwise one transfer streams the archive to
    // a temporary file beside the cache file, renamed into place when whole; then
    // onUpdate(1) and complete(true), or on any failure complete(false) with no file written,
    // `onFailure` (if given) having said why just before. A failure reports no progress of its
    // own: the last progress told is what arrived, so a bar stays where the bytes left it. Any
    // callback may be empty. Callers use it for remote records only.
    void Download(Complete complete, Progress onUpdate, Failed onFailure = nullptr) const;
    // The same, with callbacks that only log ("Save: True" / "Save: False", each progress).
    void Download() const;

    // The asset: the built-in resource for local records (the name is ignored), else the
    // entry `customNameBundle` (the short name when empty) of the cached archive. Types:
    // engine::AudioClip (music), nlohmann::json (opponent override sets), engine::PrefabRef
    // (custom stages, from a JSON object tree; component types this build lacks are left out
    // with a warning), std::string (text) and std::vector<uint8_t> (bytes, pictures).
    // A missing archive or name, or an asset that does not load, is a logged error and gives
    // the empty value (no clip, null, no prefab, empty).
    template <typename T>
    T LoadObject(std::string_view customNameBundle = {}) const;

    // For a remote record: moves the cached archive aside (logged with `why`) so that the next
    // Download fetches it again; a loader calls it when an asset of the archive does not load.
    // Nothing happens for built-in records or when nothing is cached.
    void DiscardCache(std::string_view why) const;

    // Removes the temporary files of unfinished downloads and saves (".part-", ".save-") that
    // a killed run left anywhere in the cache folder; call it while no transfer runs (start-up).
    // Returns how many were removed (logged).
    static size_t RemoveUnfinishedDownloads();

    static constexpr size_t kMusicLimitBytes = size_t{64} << 20;
    static constexpr size_t kJsonLimitBytes = size_t{16} << 20;
    static constexpr size_t kOtherLimitBytes = size_t{64} << 20;

    // The data asset at a resource path ("AssetPath/Music/sunny-sidewalk"); logged when
    // missing or malformed.
    static std::optional<AssetPath> Load(std::string_view resourcePath);
    // Shape: {"isLocal": bool, "rootFolder": text, "localPath": text, "remotePath": text};
    // absent texts are empty, absent isLocal is false.
    static std::optional<AssetPath> FromJson(const nlohmann::json& value, std::string_view source);
    nlohmann::json ToJson() const;

    friend bool operator==(const AssetPath&, const AssetPath&) = default;

private:
    // The bytes of the asset LoadObject names, and that name (for messages and clip names).
    std::optional<std::vector<uint8_t>> LoadAssetBytes(std::string_view customNameBundle, std::string& assetName,
                                                       size_t maxBytes) const;
    std::optional<std::vector<uint8_t>> ReadArchiveEntry(const std::filesystem::path& archive, const std::string& name,
                                                         size_t maxBytes) const;
};

template <>
engine::AudioClip AssetPath::LoadObject<engine::AudioClip>(std::string_view customNameBundle) const;
template <>
nlohmann::json AssetPath::LoadObject<nlohmann::json>(std::string_view customNameBundle) const;
template <>
engine::PrefabRef AssetPath::LoadObject<engine::PrefabRef>(std::string_view customNameBundle) const;
template <>
std::string AssetPath::LoadObject<std::string>(std::string_view customNameBundle) const;
template <>
std::vector<uint8_t> AssetPath::LoadObject<std::vector<uint8_t>>(std::string_view customNameBundle) const;

} // namespace game
