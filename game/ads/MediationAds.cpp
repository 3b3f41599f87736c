/*
 * Passes the adapter's requests to the mediation SDK and turns its events back into callbacks.
 * Init starts the SDK, and its initialized event sets up the three ad kinds, each subscribing
 * before its first load. Failed interstitial and rewarded loads go through ScheduleRetry, while
 * the hidden events deliver the outcome and load the next ad. Handlers may capture the adapter
 * directly, so Listen records how to undo each subscription and the destructor runs those records.
 */
#include "game/ads/MediationAds.h"

#include "game/ads/AdsManager.h"
#include "game/ads/AppOpenAdManager.h"
#include "game/common/Timer.h"

#include "engine/ads/MediationSdk.h"
#include "engine/core/Log.h"

#include <algorithm>

namespace game {

// The clamp bounds the shift at both ends: attempt 1 gives 1 << 1 = 2, attempt 3 gives 8, and
// attempts 6 and 9 both give 64. An attempt of 0 counts as 1.
float MediationAds::RetryDelaySeconds(int attempt) { return static_cast<float>(1 << std::clamp(attempt, 1, 6)); }

MediationAds::MediationAds(AdsManager& target, engine::MediationSdk& sdk, std::string sdk_key,
                           std::string /*banner_ios_adUnitId*/, std::string banner_android_adUnitId,
                           std::string /*interstitial_ios_adUnitId*/, std::string interstitial_android_adUnitId,
                           std::string /*rewarded_ios_adUnitId*/, std::string rewarded_android_adUnitId,
                           RewardedCallback rewarded_callback, engine::Action openedCallback,
                           engine::Action closedCallback)
    : sdk_(sdk), _sdkKey(std::move(sdk_key)), _rewardedCallback(std::move(rewarded_callback)),
      _openedCallback(std::move(openedCallback)), _closedCallback(std::move(closedCallback)),
      _bannerAdUnitId(std::move(banner_android_adUnitId)),
      _interstitiaAdUnitId(std::move(interstitial_android_adUnitId)),
      _rewardedAdUnitId(std::move(rewarded_android_adUnitId)), _target(target) {}

MediationAds::~MediationAds() {
    // Handlers hold a raw this and the SDK lives longer, so a listener left behind would call into
    // a destroyed adapter.
    for (auto& remove : unsubscribe_) remove();
}

template <typename Event, typename Handler>
void MediationAds::Listen(Event& event, Handler handler) {
    const int id = event.AddListener(std::move(handler));
    // The event is kept by reference, which holds because the SDK outlives the adapter; the id
    // picks out just this listener.
    unsubscribe_.push_back([&event, id] { event.RemoveListener(id); });
}

void MediationAds::Init() {
    // Subscribed before InitializeSdk, so the event is not missed even if the SDK raises it during
    // that call.
    Listen(sdk_.OnSdkInitializedEvent, [this] { OnSdkInitializedEvent(); });
    sdk_.SetSdkKey(_sdkKey);
    sdk_.InitializeSdk();
}

// Meant to run once per adapter: a second run would add a second set of listeners, and one hidden
// event would then be handled twice.
void MediationAds::OnSdkInitializedEvent() {
    engine::Log::Info("MediationAds >>> OnSdkInitializedEvent");
    SetUpBanner();
    SetUpInterstitial();
    SetUpRewarded();
}

void MediationAds::SetUpBanner() {
    Listen(sdk_.OnBannerLoadedEvent, [] { engine::Log::Info("MediationAds >>> Banner_OnAdLoadedEvent"); });
    Listen(sdk_.OnBannerLoadFailedEvent, [](const std::string& message) {
        engine::Log::Info("MediationAds >>> Banner_OnAdLoadFailedEvent, error message: {}", message);
    });
    if (!_bannerAdUnitId.empty()) sdk_.CreateBanner(_bannerAdUnitId);
    ShowBanner();
}

void MediationAds::SetUpInterstitial() {
    // A successful load ends the row of failures, so the next failure waits 2 seconds again
    // instead of continuing the back-off.
    Listen(sdk_.OnInterstitialLoadedEvent, [this] { _interstitialRetryAttempt = 0; });
    Listen(sdk_.OnInterstitialLoadFailedEvent, [this](const std::string&) {
        ScheduleRetry(_interstitialRetryAttempt, &MediationAds::ReloadInterstitialOnHost);
    });
    Listen(sdk_.OnInterstitialDisplayedEvent, [this] {
        if (_openedCallback) _openedCallback();
    });
    Listen(sdk_.OnInterstitialDisplayFailedEvent, [this](const std::string&) { LoadInterstitial(); });
    Listen(sdk_.OnInterstitialClickedEvent, [] {});
    Listen(sdk_.OnInterstitialHiddenEvent, [this] { OnInterstitialHiddenEvent(); });
    LoadInterstitial();
}

void MediationAds::SetUpRewarded() {
    Listen(sdk_.OnRewardedAdLoadedEvent, [this] {
        engine::Log::Info(">>> MediationAds.OnRewardedAdLoadedEvent");
        _rewardedRetryAttempt = 0;
    });
    Listen(sdk_.OnRewardedAdLoadFailedEvent, [this](const std::string&) {
        engine::Log::Info(">>> MediationAds.OnRewardedAdFailedEvent");
        ScheduleRetry(_rewardedRetryAttempt, &MediationAds::LoadRewardedVideo);
    });
    Listen(sdk_.OnRewardedAdDisplayFailedEvent, [this](const std::string&) { LoadRewardedVideo(); });
    Listen(sdk_.OnRewardedAdDisplayedEvent, [this] {
        engine::Log::Info(">>> MediationAds.OnRewardedAdDisplayedEvent");
        if (_openedCallback) _openedCallback();
    });
    Listen(sdk_.OnRewardedAdClickedEvent, [] { engine::Log::Info(">>> MediationAds.OnRewardedAdClickedEvent"); });
    Listen(sdk_.OnRewardedAdReceivedRewardEvent, [this](const std::string&, int) {
        engine::Log::Info(">>> MediationAds.OnRewardedAdReceivedRewardEvent");
        // Only noted at this point; OnRewardedAdDismissedEvent pays it after the ad is hidden.
        _hasRewarded = true;
    });
    Listen(sdk_.OnRewardedAdRevenuePaidEvent,
           [] { engine::Log::Info(">>> MediationAds.OnRewardedAdRevenuePaidEvent"); });
    Listen(sdk_.OnRewardedAdHiddenEvent, [this] { OnRewardedAdDismissedEvent(); });
    LoadRewardedVideo();
}

void MediationAds::ScheduleRetry(int& attempt, void (MediationAds::*reload)()) {
    // Counted before the delay is computed: the first failure turns 0 into 1 and waits 2 seconds,
    // the fourth in a row waits 16. The reference leads to the caller's own counter, so
    // interstitial and rewarded loads back off separately.
    ++attempt;
    AdsManager* host = _target.Get();
    if (!host) return;
    // The adapter belongs to the host: a reload is dropped with it. Loading goes on behind an
    // ad on screen, as the network's own loads do.
    Timer::DelayedCallBehindAds(
        RetryDelaySeconds(attempt), [this, reload] { (this->*reload)(); }, host);
}

void MediationAds::ReloadInterstitialOnHost() {
    // Goes through the facade's LoadInterstitial, unlike the rewarded retry, which calls this
    // adapter's own load.
    if (AdsManager* host = _target.Get()) host->LoadInterstitial();
}

void MediationAds::OnInterstitialHiddenEvent() {
    LoadInterstitial();
    if (_closedCallback) _closedCallback();
    if (_customRewardedCallback) {
        // Moved out before it runs, so a callback that requests another ad can fill the slot again
        // without having its `finished` wiped afterwards.
        engine::Action callback = std::move(_customRewardedCallback);
        _customRewardedCallback = nullptr;
        callback();
    }
    AppOpenAdManager::SetResumeFromAds(false);
}

void MediationAds::OnRewardedAdDismissedEvent() {
    engine::Log::Info(">>> MediationAds.OnRewardedAdDismissedEvent, closeCallback: {}",
                      _closedCallback ? "AdsManager.AdClosed" : "");
    if (_hasRewarded) {
        // The `finished` of a request wins over the general rewarded callback, which gets the type
        // and amount stored by the other overload; one viewing runs one of them, not both.
        if (_customRewardedCallback) {
            // Emptied before it runs, so a reward reported twice cannot pay twice.
            engine::Action callback = std::move(_customRewardedCallback);
            _customRewardedCallback = nullptr;
            callback();
        } else if (_rewardedCallback) {
            _rewardedCallback(_rewardedType, _rewardedAmount);
        }
        _hasRewarded = false;
    } else if (_watchFailed) {
        _watchFailed();
    }
    if (_closedCallback) _closedCallback();
    LoadRewardedVideo();
    // Cleared last, so the callbacks above run before the flag changes.
    AppOpenAdManager::SetResumeFromAds(false);
}

void MediationAds::ShowMediationDebugger() { sdk_.ShowMediationDebugger(); }

void MediationAds::ShowBanner() {
    if (!_bannerAdUnitId.empty()) sdk_.ShowBanner(_bannerAdUnitId);
}

void MediationAds::HideBanner() {
    if (!_bannerAdUnitId.empty()) sdk_.HideBanner(_bannerAdUnitId);
}

bool MediationAds::IsInterstitialReady() { return sdk_.IsInterstitialReady(_interstitiaAdUnitId); }
bool MediationAds::IsRewardedReady() { return sdk_.IsRewardedAdReady(_rewardedAdUnitId); }
void MediationAds::LoadInterstitial() { sdk_.LoadInterstitial(_interstitiaAdUnitId); }
void MediationAds::LoadRewardedVideo() { sdk_.LoadRewardedAd(_rewardedAdUnitId); }

void MediationAds::ShowInterstitial(engine::Action finished) {
    // Stored before the show, so the hidden event finds it. With no ad ready nothing is shown and
    // nothing is called now, so a caller that has to go on regardless checks IsInterstitialReady
    // first.
    _customRewardedCallback = std::move(finished);
    if (IsInterstitialReady()) sdk_.ShowInterstitial(_interstitiaAdUnitId);
}

void MediationAds::ShowRewardedVideo(const std::string& type, double amount) {
    _rewardedAmount = amount;
    _hasRewarded = false;
    _rewardedType = type;
    if (IsRewardedReady()) sdk_.ShowRewardedAd(_rewardedAdUnitId);
}

void MediationAds::ShowRewardedVideo(engine::Action finished, engine::Action watchFailed) {
    _customRewardedCallback = std::move(finished);
    _watchFailed = std::move(watchFailed);
    if (IsRewardedReady()) sdk_.ShowRewardedAd(_rewardedAdUnitId);
}

} // namespace game
