#pragma once
// The adapter over the ad mediation SDK (engine::MediationSdk): banner, interstitial and
// rewarded ads, and no app-open ads. The facade (AdsManager) creates it at start-up unless
// test mode is on, and every interstitial and rewarded request of the game goes through it.
//
// It starts the SDK with its key, shows the banner at the bottom as soon as the SDK is ready,
// keeps one interstitial and one rewarded ad loading, retries failed loads after 2, 4, 8, 16,
// 32 and then 64 real seconds (Timer, dropped once the facade is gone), reloads at once after
// a display failure, and turns the SDK's reward and hide events into the callers' `finished`
// and `watchFailed`: the reward runs after the ad has closed, never while it is on screen.
// `finished` of the last request of either kind shares one slot (_customRewardedCallback).
// Hiding either kind clears AppOpenAdManager::ResumeFromAds. Main thread only; the SDK's
// events arrive there (from its per-frame Update).

#include "game/ads/IGameAds.h"

#include "engine/core/Object.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace engine {
class MediationSdk;
}

namespace game {

class AdsManager;

class MediationAds final : public IGameAds {
public:
    using RewardedCallback = std::function<void(const std::string& type, double amount)>;

    // The delay before reload number `attempt` (1 for the first failure in a row), seconds.
    static float RetryDelaySeconds(int attempt);

    // The iOS ids are accepted and not used: the game is built for Android.
    MediationAds(AdsManager& target, engine::MediationSdk& sdk, std::string sdk_key, std::string banner_ios_adUnitId,
                 std::string banner_android_adUnitId, std::string interstitial_ios_adUnitId,
                 std::string interstitial_android_adUnitId, std::string rewarded_ios_adUnitId,
                 std::string rewarded_android_adUnitId, RewardedCallback rewarded_callback,
                 engine::Action openedCallback, engine::Action closedCallback);
    ~MediationAds() override;
    MediationAds(const MediationAds&) = delete;
    MediationAds& operator=(const MediationAds&) = delete;

    void Init() override;
    void Update() override {}
    void ShowMediationDebugger() override;
    void ShowBanner() override;
    void HideBanner() override;
    bool IsRewardedReady() override;
    void LoadRewardedVideo() override;
    void ShowRewardedVideo(const std::string& type, double amount) override;
    void ShowRewardedVideo(engine::Action finished, engine::Action watchFailed) override;
    bool IsInterstitialReady() override;
    void LoadInterstitial() override;
    void ShowInterstitial(engine::Action finished) override;
    void ShowOpenAdIfAvailable() override {}

private:
    void OnSdkInitializedEvent();
    void SetUpBanner();
    void SetUpInterstitial();
    void SetUpRewarded();
    void OnInterstitialHiddenEvent();
    void OnRewardedAdDismissedEvent();
    // Counts the failure and schedules `reload` on the host after the back-off delay.
    void ScheduleRetry(int& attempt, void (MediationAds::*reload)());
    void ReloadInterstitialOnHost();
    template <typename Event, typename Handler>
    void Listen(Event& event, Handler handler);

    engine::MediationSdk& sdk_;
    std::string _sdkKey;
    bool _hasRewarded = false;
    RewardedCallback _rewardedCallback;
    engine::Action _customRewardedCallback;
    engine::Action _watchFailed;
    engine::Action _openedCallback;
    engine::Action _closedCallback;
    double _rewardedAmount = 0;
    std::string _rewardedType;
    std::string _bannerAdUnitId;
    std::string _interstitiaAdUnitId;
    std::string _rewardedAdUnitId;
    int _interstitialRetryAttempt = 0;
    int _rewardedRetryAttempt = 0;
    engine::Handle<AdsManager> _target;
    std::vector<std::function<void()>> unsubscribe_; // the SDK outlives the adapter
};

} // namespace game
