#pragma once
// The simulated ad mediation SDK: the MediationSdk of the desktop game and of tests. One ad per
// interstitial and rewarded ad unit is kept ready once a load has filled it; a shown ad goes
// to the AdScreen and is used up. A rewarded ad watched to its end reports the reward (when the
// settings say so) before it is hidden. The SDK is ready one frame after InitializeSdk; banners
// load after the load latency and always fill. Like a real mediation service it caps
// interstitials per user: for `interstitialCapSeconds` after one of its full-screen ads left
// the screen, a loaded interstitial reads as not ready (and does not show). Main thread only.

#include "engine/ads/MediationSdk.h"
#include "engine/ads/SimulatedAdSupply.h"

#include <optional>
#include <set>
#include <string>

namespace engine {

class SimulatedMediationSdk final : public MediationSdk {
public:
    static constexpr const char* NetworkName = "Mediation (simulated)";

    SimulatedMediationSdk(SimulatedAdSettings settings, AdScreen& screen);

    SimulatedAdSupply& Supply() { return supply_; }
    const std::string& SdkKey() const { return sdkKey_; }
    bool IsInitialized() const { return initialized_; }

    void Update(const Clock& realTime) override { supply_.Update(realTime); }

    void SetSdkKey(const std::string& key) override { sdkKey_ = key; }
    void InitializeSdk() override;
    // The simulated networks have no diagnostic screen.
    void ShowMediationDebugger() override {}

    void CreateBanner(const std::string& adUnitId) override;
    void ShowBanner(const std::string& adUnitId) override;
    void HideBanner(const std::string& adUnitId) override;

    void LoadInterstitial(const std::string& adUnitId) override;
    bool IsInterstitialReady(const std::string& adUnitId) override;
    void ShowInterstitial(const std::string& adUnitId) override;

    void LoadRewardedAd(const std::string& adUnitId) override;
    bool IsRewardedAdReady(const std::string& adUnitId) override {
        return ready_.count(Key(AdFormat::Rewarded, adUnitId)) > 0;
    }
    void ShowRewardedAd(const std::string& adUnitId) override;

private:
    static std::string Key(AdFormat format, const std::string& adUnitId);
    void Load(AdFormat format, const std::string& adUnitId);
    // Takes the ready ad of the unit; false (and a display failure) when there is none.
    bool TakeReady(AdFormat format, const std::string& adUnitId);
    // Inside the frequency cap: too soon after the last full-screen ad for an interstitial.
    bool InsideInterstitialCap() const;
    void FullScreenAdEnded() { lastFullScreenEnd_ = supply_.Now(); }

    SimulatedAdSupply supply_;
    AdScreen& screen_;
    std::string sdkKey_;
    bool initialized_ = false;
    std::set<std::string> banners_;
    std::set<std::string> loading_;
    std::set<std::string> ready_;
    std::optional<Nanos> lastFullScreenEnd_; // real time; none before the first ad
};

} // namespace engine
