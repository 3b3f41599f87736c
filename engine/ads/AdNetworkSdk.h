#pragma once
// What the game's direct adapter and app-open ads ask of an ad-network SDK (banner,
// interstitial, rewarded and app-open ads, no mediation). Ads are objects of the SDK; their
// events are raised on the main thread from Update, which the engine calls once per frame.
// A phone build installs a binding of the real SDK; the desktop game and tests install the
// simulated network (SimulatedAdNetwork). Installed by the host (Engine::SetAdNetworkSdk);
// main thread only.

#include "engine/time/Clock.h"
#include "engine/ui/UiEvent.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace engine {

enum class BannerSize { Standard, Smart };

class BannerView {
public:
    virtual ~BannerView() = default;
    virtual void LoadAd() = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual void Destroy() = 0;
    UiEvent<> OnAdLoaded;
    UiEvent<const std::string&> OnAdFailedToLoad;
    UiEvent<> OnAdOpening;
    UiEvent<> OnAdClosed;
};

class InterstitialAd {
public:
    virtual ~InterstitialAd() = default;
    virtual void LoadAd() = 0;
    virtual bool IsLoaded() const = 0;
    virtual void Show() = 0;
    UiEvent<> OnAdLoaded;
    UiEvent<const std::string&> OnAdFailedToLoad;
    UiEvent<> OnAdOpening;
    UiEvent<> OnAdClosed;
};

class RewardedAd {
public:
    virtual ~RewardedAd() = default;
    virtual void LoadAd() = 0;
    virtual bool IsLoaded() const = 0;
    virtual void Show() = 0;
    UiEvent<> OnAdLoaded;
    UiEvent<const std::string&> OnAdFailedToLoad;
    UiEvent<> OnAdOpening;
    UiEvent<const std::string&> OnAdFailedToShow;
    UiEvent<> OnUserEarnedReward;
    UiEvent<> OnAdClosed;
};

class AppOpenAd {
public:
    virtual ~AppOpenAd() = default;
    virtual void Show() = 0;
    virtual void Destroy() = 0;
    virtual std::string ToString() const = 0; // for logs
    UiEvent<> OnAdDidDismissFullScreenContent;
    UiEvent<const std::string&> OnAdFailedToPresentFullScreenContent; // error message
    UiEvent<> OnAdDidPresentFullScreenContent;
    UiEvent<> OnAdDidRecordImpression;
    UiEvent<const std::string&, int64_t> OnAdPaid; // currency code, value in micros
};

class AdNetworkSdk {
public:
    virtual ~AdNetworkSdk() = default;

    // Once per frame (real time): loads complete, events are raised.
    virtual void Update(const Clock& realTime) = 0;

    // iOS only: the app pauses while a full-screen ad is shown.
    virtual void SetiOSAppPauseOnBackground(bool pause) = 0;
    virtual void Initialize(std::function<void()> completed) = 0;

    virtual std::shared_ptr<BannerView> CreateBannerView(const std::string& adUnitId,
                                                         BannerSize size) = 0; // at the bottom
    virtual std::shared_ptr<InterstitialAd> CreateInterstitialAd(const std::string& adUnitId) = 0;
    virtual std::shared_ptr<RewardedAd> CreateRewardedAd(const std::string& adUnitId) = 0;
    // App-open ads in portrait orientation: `completed` gets the ad, or null and an error message.
    using AppOpenLoaded = std::function<void(std::shared_ptr<AppOpenAd> ad, const std::string& error)>;
    virtual void LoadAppOpenAd(const std::string& adUnitId, AppOpenLoaded completed) = 0;
};

} // namespace engine
