// "settings.json" read from arbitrary bytes, as a player or a deployment may leave it. Beyond
// "no crash": every value read lies in the range its reader allows (the simulated ad
// networks' durations, rates and seed), and a key reads as its default unless the text holds
// a value of that key's type.
#include "engine/ads/SimulatedAdSupply.h"
#include "engine/assets/Settings.h"
#include "engine/core/Log.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace {

void Check(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "settings_fuzz: %s\n", what);
        std::abort();
    }
}

bool Within(double value, double min, double max) { return value >= min && value <= max; }

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetEcho(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const engine::Settings settings = engine::Settings::Parse(text, "settings_fuzz");

    const engine::SimulatedAdSettings ads = engine::SimulatedAdSettings::FromSettings(settings);
    const double maxSeconds = engine::SimulatedAdSettings::kMaxSettingSeconds;
    for (double seconds : {ads.loadSeconds, ads.interstitialSeconds, ads.rewardedSeconds, ads.appOpenSeconds,
                           ads.interstitialCapSeconds})
        Check(Within(seconds, 0, maxSeconds), "a duration outside its range");
    for (double rate : {ads.fillRate, ads.loadFailureRate, ads.displayFailureRate})
        Check(Within(rate, 0, 1), "a rate outside 0 to 1");

    for (const char* key : {"remotePathAndroid", "mediationSDKKey", "linkApp", "cheats", "isTestAds", "adsSeed",
                            "assetLimitMusicBytes"}) {
        Check(settings.GetString(key, "\x01") == "\x01" || settings.Has(key), "a text read from a key not there");
        Check(settings.GetBool(key, true) || settings.Has(key), "a boolean read from a key not there");
        Check(Within(settings.GetNumberIn(key, 5, -10, 10), -10, 10), "a number outside its range");
    }
    return 0;
}
