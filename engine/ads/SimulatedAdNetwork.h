#pragma once
// The simulated ad-network SDK: the AdNetworkSdk of the desktop game and of tests. Every ad
// object loads through the network's SimulatedAdSupply (latency, fill, failures, scripts) and
// shows on the AdScreen; a shown interstitial or rewarded ad is used up until it is loaded
// again, as the SDK's own objects are. Banners always fill. Initialisation completes in the
// next frame. Main thread only; ad objects may outlive the network only while no load of theirs
// is pending.

#include "engine/ads/AdNetworkSdk.h"
#include "engine/ads/SimulatedAdSupply.h"

namespace engine {

class SimulatedAdNetwork final : public AdNetworkSdk {
public:
    static constexpr const char* NetworkName = "Ad network (simulated)";

    SimulatedAdNetwork(SimulatedAdSettings settings, AdScreen& screen);

    SimulatedAdSupply& Supply() { return supply_; }
    AdScreen& Screen() { return screen_; }
    bool PausesOnBackground() const { return pauseOnBackground_; }
    bool IsInitialized() const { return initialized_; }

    void Update(const Clock& realTime) override { supply_.Update(realTime); }
    void SetiOSAppPauseOnBackground(bool pause) override { pauseOnBackground_ = pause; }
    void Initialize(std::function<void()> completed) override;

    std::shared_ptr<BannerView> CreateBannerView(const std::string& adUnitId, BannerSize size) override;
    std::shared_ptr<InterstitialAd> CreateInterstitialAd(const std::string& adUnitId) override;
    std::shared_ptr<RewardedAd> CreateRewardedAd(const std::string& adUnitId) override;
    void LoadAppOpenAd(const std::string& adUnitId, AppOpenLoaded completed) override;

private:
    SimulatedAdSupply supply_;
    AdScreen& screen_;
    bool pauseOnBackground_ = false;
    bool initialized_ = false;
    int appOpenLoaded_ = 0;
};

} // namespace engine
