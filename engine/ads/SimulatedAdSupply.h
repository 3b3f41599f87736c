#pragma once
// The inventory of a simulated ad network: it answers load requests after a latency, fills or
// fails them by its settings (or exactly as a test scripted), and puts shown ads on the
// device's AdScreen, failing to display some. Both simulated networks (SimulatedMediationSdk,
// SimulatedAdNetwork) are built on one. Time is real time, advanced by Update once per frame.
// Main thread only.

#include "engine/ads/AdScreen.h"
#include "engine/time/Clock.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace engine {

class Settings;

struct SimulatedAdSettings {
    double loadSeconds = 1;         // latency of every load, real seconds
    double fillRate = 1;            // share of loads that find an ad (0 to 1)
    double loadFailureRate = 0;     // share of loads that fail with a network error
    double displayFailureRate = 0;  // share of shows that fail to display
    bool rewardOnCompletion = true; // a rewarded ad watched to its end reports the reward
    double interstitialSeconds = 5; // how long each format runs on screen, real seconds
    double rewardedSeconds = 10;
    double appOpenSeconds = 4;
    std::optional<double> viewerClosesAfterSeconds; // the viewer closes every ad early at this time
    // The mediation network's frequency cap, real seconds: after one of its full-screen ads
    // (interstitial or rewarded) has left the screen, no interstitial is ready for this long.
    // 0: no cap.
    double interstitialCapSeconds = 60;
    uint32_t seed = 1;

    // Keys of the settings file: "adsLoadSeconds", "adsFillRate", "adsLoadFailureRate",
    // "adsDisplayFailureRate", "adsRewardOnCompletion", "adsInterstitialSeconds",
    // "adsRewardedSeconds", "adsAppOpenSeconds", "adsInterstitialCapSeconds", "adsSeed";
    // missing keys keep the defaults above. Durations are held within 0 to
    // kMaxSettingSeconds, rates within 0 to 1, the seed within 32 bits.
    static constexpr double kMaxSettingSeconds = 24 * 60 * 60;
    static SimulatedAdSettings FromSettings(const Settings& settings);
};

class SimulatedAdSupply {
public:
    // How one show goes, when a test decides it.
    struct ShowScript {
        bool failToDisplay = false;
        std::optional<double> closeAfterSeconds; // none: watched to the end
    };
    // `error` is empty when an ad was found.
    using LoadDone = std::function<void(const std::string& error)>;

    SimulatedAdSupply(std::string network, SimulatedAdSettings settings, AdScreen& screen);

    // The next load (or show) of this format goes as scripted; scripts queue up in order and
    // win over the random draws of the settings.
    void ScriptLoad(AdFormat format, bool fills);
    void ScriptShow(AdFormat format, ShowScript script);

    void Load(AdFormat format, LoadDone done);
    // An empty text when the ad went to the screen (`ended` runs when it leaves it), else the
    // display error; `ended` is then dropped.
    std::string Show(AdFormat format, std::function<void()> presented, std::function<void(bool watched)> ended);
    // Runs `event` in the next Update, the way an SDK hands its events to the main thread.
    void Post(std::function<void()> event) { posted_.push_back(std::move(event)); }

    void Update(const Clock& realTime);

    const SimulatedAdSettings& GetSettings() const { return settings_; }
    void SetSettings(const SimulatedAdSettings& settings) { settings_ = settings; }
    const std::string& Network() const { return network_; }
    Nanos Now() const { return now_; } // real time of the last Update
    int LoadsStarted(AdFormat format) const { return loads_[static_cast<int>(format)]; }

private:
    struct PendingLoad {
        Nanos due;
        AdFormat format;
        LoadDone done;
    };

    std::string DrawLoadError(AdFormat format);
    bool Chance(double rate);
    double SecondsOf(AdFormat format) const;

    std::string network_;
    SimulatedAdSettings settings_;
    AdScreen& screen_;
    std::mt19937 random_;
    Nanos now_ = 0;
    std::vector<PendingLoad> pending_;
    std::vector<std::function<void()>> posted_;
    std::deque<bool> loadScripts_[3];
    std::deque<ShowScript> showScripts_[3];
    int loads_[3] = {};
};

} // namespace engine
