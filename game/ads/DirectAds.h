#pragma once
// The adapter over an ad-network SDK without mediation (engine::AdNetworkSdk): banner,
// interstitial, rewarded and app-open ads. It keeps one ad of each kind, loads a new one of a
// kind as soon as one has been shown, and skips one app-open ad after each interstitial (or
// rewarded ad requested with callbacks) it has shown itself. It shows an app-open ad only when
// AppOpenAdManager::MayShowAppOpenAd, so that the two networks never show one each. The facade
// holds it in `_direct` only when the settings ask for the direct network ("directSupport").
// Load failures are not retried (the app-open ad is loaded again after it was shown). Main
// thread only; the SDK's events arrive there.
//
// Its callbacks follow the network's own rules: `finished` of ShowInterstitial replaces the
// closed callback for good, and a rewarded request's `watchFailed` is never called.

#include "game/ads/IGameAds.h"

#include "engine/core/SmallFunction.h"
#include "engine/ui/UiEvent.h"

#include <functional>
#include <memory>
#include <string>

namespace engine {
class AdNetworkSdk;
class AppOpenAd;
class BannerView;
class InterstitialAd;
class RewardedAd;
} // namespace engine

namespace game {

class DirectAds final : public IGameAds {
public:
    using RewardedCallback = std::function<void(const std::string& type, double amount)>;

    // The iOS ids are accepted and not used: the game is built for Android.
    DirectAds(engine::AdNetworkSdk& sdk, std::string open_ios_adUnitId, std::string open_android_adUnitId,
              std::string banner_ios_adUnitId, std::string banner_android_adUnitId,
              std::string interstitial_ios_adUnitId, std::string interstitial_android_adUnitId,
              std::string rewarded_ios_adUnitId, std::string rewarded_android_adUnitId,
              RewardedCallback rewarded_callback, engine::Action openedCallback, engine::Action closedCallback);

    void Init() override;
    void Update() override {}
    void ShowMediationDebugger() override {}
    void ShowBanner() override;
    void HideBanner() override;
    bool IsRewardedReady() override;
    void LoadRewardedVideo() override;
    void ShowRewardedVideo(const std::string& type, double amount) override;
    void ShowRewardedVideo(engine::Action finished, engine::Action watchFailed) override;
    bool IsInterstitialReady() override;
    void LoadInterstitial() override;
    void ShowInterstitial(engine::Action finished) override;
    void ShowOpenAdIfAvailable() override;

    // Does nothing: a rewarded request without a way to report its reward.
    void ShowRewardedVideo(engine::Action /*finished*/) {}
    // On resume (paused false) shows an app-open ad if one is loaded.
    void OnApplicationPause(bool paused);

    void LoadBannerAd();
    void LoadOpenAd();

    bool isShowingAd = false;
    bool isShowingAnotherAd = false;
    engine::UiEvent<> OnRewarded;
    engine::UiEvent<> OnRewardClose;

    bool HasOpenAd() const { return static_cast<bool>(_openAd); }

private:
    void RewardedVideoAdClosedEvent();
    void InterstitialAdClosedEvent();
    void HandleAdDidDismissFullScreenContent();
    void HandleAdFailedToPresentFullScreenContent(const std::string& message);
    void HandleAdDidPresentFullScreenContent();

    engine::AdNetworkSdk& sdk_;
    bool _hasRewarded = false;
    RewardedCallback _rewardedCallback;
    engine::Action _openedCallback;
    engine::Action _closedCallback;
    engine::Action _finishCallback;
    double _rewardedAmount = 0;
    std::string _rewardedType;
    std::shared_ptr<engine::BannerView> _bannerView;
    std::shared_ptr<engine::InterstitialAd> _interstitial;
    std::shared_ptr<engine::RewardedAd> _rewarded;
    std::shared_ptr<engine::AppOpenAd> _openAd;
    std::string _openAdUnitId;
    std::string _bannerAdUnitId;
    std::string _interstitiaAdUnitId;
    std::string _rewardedAdUnitId;
    // Events of ad objects call back through this; it is reset when the adapter goes, so an ad
    // object that outlives the adapter calls nothing.
    std::shared_ptr<DirectAds*> self_;
};

} // namespace game
