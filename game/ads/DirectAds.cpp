/*
 * Runs app-open, interstitial, rewarded and banner ads straight on the SDK. Init starts the first
 * loads; a show request plays what is loaded, and the close event of an interstitial or rewarded
 * ad loads a successor and then calls the closed callback. SDK events reach the adapter through
 * Through, which holds self_ weakly. isShowingAnotherAd links the kinds: an interstitial or a
 * rewarded request with callbacks sets it when shown, and a later app-open attempt uses it up.
 */
#include "game/ads/DirectAds.h"

#include "game/ads/AppOpenAdManager.h"

#include "engine/ads/AdNetworkSdk.h"
#include "engine/core/Log.h"

namespace game {
namespace {

// A handler that reaches the adapter while it exists.
template <typename F>
auto Through(const std::shared_ptr<DirectAds*>& self, F f) {
    // Only a weak reference is captured, so a listener stored in an ad object does not keep self_
    // alive. Locking it at call time yields null once the adapter has gone, and the event is
    // dropped.
    return [weak = std::weak_ptr<DirectAds*>(self), f](auto&&... args) {
        if (std::shared_ptr<DirectAds*> alive = weak.lock(); alive && *alive) f(**alive, args...);
    };
}

} // namespace

// self_ holds this object's own address, so the adapter has to stay where it was built: a copy
// would share self_, and events of its ads would land in the original.
DirectAds::DirectAds(engine::AdNetworkSdk& sdk, std::string /*open_ios_adUnitId*/, std::string open_android_adUnitId,
                     std::string /*banner_ios_adUnitId*/, std::string banner_android_adUnitId,
                     std::string /*interstitial_ios_adUnitId*/, std::string interstitial_android_adUnitId,
                     std::string /*rewarded_ios_adUnitId*/, std::string rewarded_android_adUnitId,
                     RewardedCallback rewarded_callback, engine::Action openedCallback, engine::Action closedCallback)
    : sdk_(sdk), _rewardedCallback(std::move(rewarded_callback)), _openedCallback(std::move(openedCallback)),
      _closedCallback(std::move(closedCallback)), _openAdUnitId(std::move(open_android_adUnitId)),
      _bannerAdUnitId(std::move(banner_android_adUnitId)),
      _interstitiaAdUnitId(std::move(interstitial_android_adUnitId)),
      _rewardedAdUnitId(std::move(rewarded_android_adUnitId)), self_(std::make_shared<DirectAds*>(this)) {}

void DirectAds::Init() {
    sdk_.SetiOSAppPauseOnBackground(true);
    sdk_.Initialize([] {});
    _bannerView = sdk_.CreateBannerView(_bannerAdUnitId, engine::BannerSize::Standard);
    LoadRewardedVideo();
    LoadInterstitial();
    LoadBannerAd();
    LoadOpenAd();
    // Shows something only if LoadOpenAd's callback has already run; an ad that arrives later
    // waits for the next call, such as a resume.
    ShowOpenAdIfAvailable();
}

void DirectAds::ShowBanner() {
    if (_bannerView) _bannerView->Show();
}

void DirectAds::HideBanner() {
    if (_bannerView) _bannerView->Hide();
}

bool DirectAds::IsRewardedReady() { return _rewarded && _rewarded->IsLoaded(); }
bool DirectAds::IsInterstitialReady() { return _interstitial && _interstitial->IsLoaded(); }

void DirectAds::LoadRewardedVideo() {
    // The old ad is dropped, not destroyed.
    _rewarded = sdk_.CreateRewardedAd(_rewardedAdUnitId);
    // Listeners go on before LoadAd, so no event of the new ad is missed. They belong to this ad
    // object, so a reload does not pile up a second set.
    _rewarded->OnAdOpening.AddListener(Through(self_, [](DirectAds& ads) {
        if (ads._openedCallback) ads._openedCallback();
    }));
    // The reward is only noted here; RewardedVideoAdClosedEvent acts on it once the ad has closed.
    _rewarded->OnUserEarnedReward.AddListener(Through(self_, [](DirectAds& ads) { ads._hasRewarded = true; }));
    _rewarded->OnAdClosed.AddListener(Through(self_, [](DirectAds& ads) { ads.RewardedVideoAdClosedEvent(); }));
    _rewarded->LoadAd();
}

void DirectAds::LoadInterstitial() {
    _interstitial = sdk_.CreateInterstitialAd(_interstitiaAdUnitId);
    _interstitial->OnAdOpening.AddListener(Through(self_, [](DirectAds& ads) {
        if (ads._openedCallback) ads._openedCallback();
    }));
    _interstitial->OnAdClosed.AddListener(Through(self_, [](DirectAds& ads) { ads.InterstitialAdClosedEvent(); }));
    _interstitial->LoadAd();
}

void DirectAds::LoadBannerAd() {
    // The view on hand is destroyed before it is replaced; during Init that is the Standard one
    // created ahead of the loads.
    if (_bannerView) _bannerView->Destroy();
    _bannerView = sdk_.CreateBannerView(_bannerAdUnitId, engine::BannerSize::Smart);
    _bannerView->LoadAd();
}

void DirectAds::LoadOpenAd() {
    if (_openAd) _openAd->Destroy();
    _openAd = nullptr;
    sdk_.LoadAppOpenAd(_openAdUnitId, Through(self_, [](DirectAds& ads, std::shared_ptr<engine::AppOpenAd> ad,
                                                        const std::string& error) {
                           // A null ad means the load failed; _openAd then stays null, and
                           // HasOpenAd false, until a later load succeeds.
                           if (!ad) {
                               engine::Log::Info("Failed to load the ad. (reason: {})", error);
                               return;
                           }
                           ads._openAd = std::move(ad);
                       }));
}

void DirectAds::ShowRewardedVideo(const std::string& type, double amount) {
    if (!_rewarded) return;
    _rewardedType = type;
    _rewardedAmount = amount;
    _hasRewarded = false;
    if (_rewarded->IsLoaded()) _rewarded->Show();
}

void DirectAds::ShowRewardedVideo(engine::Action finished, engine::Action /*watchFailed*/) {
    if (!_rewarded) return;
    _hasRewarded = false;
    if (_rewarded->IsLoaded()) {
        // Makes a following ShowOpenAdIfAvailable skip its turn, so a resume after this video does
        // not bring up another ad.
        isShowingAnotherAd = true;
        _rewarded->Show();
    }
    _finishCallback = std::move(finished);
}

void DirectAds::ShowInterstitial(engine::Action finished) {
    if (!_interstitial) return;
    if (_interstitial->IsLoaded()) {
        _interstitial->Show();
        isShowingAnotherAd = true;
    }
    _closedCallback = std::move(finished);
}

void DirectAds::ShowOpenAdIfAvailable() {
    // Tested before the skip flag, so the flag is used up only when an app-open ad is on hand.
    // Example: after an interstitial, a resume with no ad loaded leaves the flag true; the next
    // resume with one loaded clears it and shows nothing; the one after that may show.
    if (!_openAd || isShowingAd) return;
    if (isShowingAnotherAd) {
        isShowingAnotherAd = false;
        return;
    }
    if (!AppOpenAdManager::Instance().MayShowAppOpenAd()) return;
    _openAd->OnAdDidDismissFullScreenContent.AddListener(
        Through(self_, [](DirectAds& ads) { ads.HandleAdDidDismissFullScreenContent(); }));
    _openAd->OnAdFailedToPresentFullScreenContent.AddListener(
        Through(self_, [](DirectAds& ads, const std::string& message) {
            ads.HandleAdFailedToPresentFullScreenContent(message);
        }));
    _openAd->OnAdDidPresentFullScreenContent.AddListener(
        Through(self_, [](DirectAds& ads) { ads.HandleAdDidPresentFullScreenContent(); }));
    _openAd->Show();
}

void DirectAds::OnApplicationPause(bool paused) {
    if (!paused) ShowOpenAdIfAvailable();
}

void DirectAds::RewardedVideoAdClosedEvent() {
    if (_hasRewarded) {
        _hasRewarded = false;
        // Taken out of its slot first: one viewing pays once.
        engine::Action finish = std::move(_finishCallback);
        _finishCallback = nullptr;
        if (finish) finish();
    }
    LoadRewardedVideo();
    if (_closedCallback) _closedCallback();
}

void DirectAds::InterstitialAdClosedEvent() {
    LoadInterstitial();
    if (_closedCallback) _closedCallback();
}

void DirectAds::HandleAdDidDismissFullScreenContent() {
    engine::Log::Info("Closed app open ad");
    // Dropped before LoadOpenAd, which would otherwise call Destroy on the ad from inside its own
    // event.
    _openAd = nullptr;
    isShowingAd = false;
    LoadOpenAd();
}

void DirectAds::HandleAdFailedToPresentFullScreenContent(const std::string& /*message*/) {
    _openAd = nullptr;
    LoadOpenAd();
}

void DirectAds::HandleAdDidPresentFullScreenContent() { isShowingAd = true; }

} // namespace game
