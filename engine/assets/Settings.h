#pragma once
// Deployment settings of a run: values that differ between deployments (remote asset
// addresses, ad unit ids, SDK keys, the store link) and never secrets compiled into the
// game. They come from three places, later ones winning:
//   1. the defaults in the code that reads a key (every getter takes its default);
//   2. the settings file: one JSON object of keys to strings, numbers or booleans,
//      "settings.json" in the persistent folder unless the host is given another path;
//   3. command-line overrides set by the host (`--remote-base URL`, ...).
// The host loads and installs them once at start-up (engine::ServiceScope<Settings>);
// Settings::Current() is the installed settings, or no settings at all (every default).
// Main thread only.
//
// Keys, where they are read:
//   "remotePathAndroid"  text  base address of the Android asset tree, ends in "Android/"
//                              (game/catalogue/AssetPath.h; the desktop build uses it)
//   "remotePathIos"      text  base address of the iOS asset tree, ends in "Ios/"
//                              (game/catalogue/AssetPath.h)
//   "assetLimitMusicBytes", "assetLimitJsonBytes", "assetLimitOtherBytes"
//                        number  raise the size limits of archive entries
//                              (game/catalogue/AssetPath.h)
//   "mediationSupport", "isTestAds", "directSupport", "mediationSDKKey", the ad unit ids
//                        under the ad facade's field names (game/ads/AdsManager.h)
//   "appOpenTier1UnitId" .. "appOpenTier3UnitId"  app-open ad units (game/ads/AppOpenAdManager.h)
//   "adsLoadSeconds", "adsFillRate", ... the simulated ad networks (engine/ads/SimulatedAdSupply.h)
//   "cheats"             boolean  the diamond cheat key (game/progress/DiamondLabel.h), off
//                              unless true
// A key of the wrong type is logged as a warning and reads as the default; a number outside
// the range its reader allows (GetNumberIn) is held at the nearer end, with a warning.

#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

class Settings {
public:
    static constexpr std::string_view FileName = "settings.json";

    Settings() = default; // no keys: every getter returns its default

    // A missing file gives no keys (not an error); anything that cannot be read as a file (a
    // folder, a device, no permission, a read error) or is not one JSON object is logged as an
    // error and gives no keys either. Never throws.
    static Settings Load(const std::filesystem::path& file);
    // The settings of a file's text; `origin` names it in the log. Never throws.
    static Settings Parse(std::string_view text, std::string_view origin);
    // "settings.json" in the given folder.
    static std::filesystem::path FileIn(const std::filesystem::path& folder) { return folder / FileName; }

    // A command-line override; replaces the file's value.
    void Set(std::string key, nlohmann::json value);

    bool Has(std::string_view key) const;
    std::string GetString(std::string_view key, std::string_view fallback) const;
    double GetNumber(std::string_view key, double fallback) const;
    // A number that must lie in min..max (durations, rates, sizes): one outside is held at the
    // nearer end and logged.
    double GetNumberIn(std::string_view key, double fallback, double min, double max) const;
    bool GetBool(std::string_view key, bool fallback) const;

    // The installed settings, else an empty set.
    static const Settings& Current();

private:
    const nlohmann::json* Lookup(std::string_view key, bool (nlohmann::json::*isType)() const noexcept,
                                 std::string_view typeName) const;

    nlohmann::json values_ = nlohmann::json::object();
};

} // namespace engine
