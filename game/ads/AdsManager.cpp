/*
 * Hands the game's ad requests to the direct and mediation adapters, each used only while its
 * support flag is on and the adapter has been made. Start claims the single instance, builds the
 * adapters from the settings fields and then initialises them, so the settings have to be in place
 * before the first frame. Interstitial and rewarded requests with callbacks first check the ad
 * screen, then raise a stored counter before an adapter is called. What happens to the request
 * also sets ResumeFromAds, which AppOpenAdLauncher reads when the player returns.
 */
#include "game/ads/AdsManager.h"

#include "game/ads/AppOpenAdManager.h"
#include "game/ads/DirectAds.h"
#include "game/ads/MediationAds.h"

#include "engine/ads/AdNetworkSdk.h"
#include "engine/ads/AdScreen.h"
#include "engine/ads/MediationSdk.h"
#include "engine/assets/Settings.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/platform/Analytics.h"
#include "engine/store/KeyValueStore.h"

namespace game {
namespace {

// There is no editor: a device build never pretends that an ad is ready.
constexpr bool kInsideEditor = false;

} // namespace

// A counter that was never stored reads as 0, so the first request handed on makes it 1.
int AdsManager::InterPass() { return engine::Store().GetInt(InterPassKey, 0); }
void AdsManager::SetInterPass(int value) { engine::Store().SetInt(InterPassKey, value); }
int AdsManager::RewardPass() { return engine::Store().GetInt(RewardPassKey, 0); }
void AdsManager::SetRewardPass(int value) { engine::Store().SetInt(RewardPassKey, value); }

void AdsManager::Start() {
    if (AdsManager* live = instance_.Get(); live && live != this) {
        // Without the return, the duplicate would go on to take over instance_ and make a second
        // set of adapters.
        engine::Destroy(GetGameObject());
        return;
    }
    instance_ = this;
    engine::DontDestroyOnLoad(GetGameObject());
    // Must come before Init, which reaches only adapters that already exist.
    CreateAdapters();
    Init();
}

// Only fills the fields. The ids are passed to the adapters when they are made, so changing them
// afterwards has no effect through this class, whereas the support flags are read again on each
// request: turning one off hides an existing adapter, but turning it on after Start does not make
// one.
void AdsManager::ApplySettings(const engine::Settings& settings) {
    auto text = [&settings](const char* key, std::string& field, const char* fallback) {
        field = settings.GetString(key, fallback);
    };
    directSupport = settings.GetBool("directSupport", false);
    text("directAndroidBannerUnitId", directAndroidBannerUnitId, "demo-direct-banner");
    text("directAndroidOpenAdsUnitId", directAndroidOpenAdsUnitId, "demo-direct-app-open");
    text("directAndroidInterstitialUnitId", directAndroidInterstitialUnitId, "demo-direct-interstitial");
    text("directAndroidRewardedUnitId", directAndroidRewardedUnitId, "demo-direct-rewarded");
    text("directIosBannerUnitId", directIosBannerUnitId, "");
    text("directiOSOpenAdsUnitId", directiOSOpenAdsUnitId, "");
    text("directIosInterstitialUnitId", directIosInterstitialUnitId, "");
    text("directIosRewardedUnitId", directIosRewardedUnitId, "");
    mediationSupport = settings.GetBool("mediationSupport", true);
    text("mediationSDKKey", mediationSDKKey, "demo-sdk-key");
    text("mediationAndroidBannerUnitId", mediationAndroidBannerUnitId, "demo-banner");
    text("mediationIosBannerUnitId", mediationIosBannerUnitId, "");
    text("mediationAndroidInterstitialUnitId", mediationAndroidInterstitialUnitId, "demo-interstitial");
    text("mediationIosInterstitialUnitId", mediationIosInterstitialUnitId, "");
    text("mediationAndroidRewardedUnitId", mediationAndroidRewardedUnitId, "demo-rewarded");
    text("mediationIosRewardedUnitId", mediationIosRewardedUnitId, "");
    isTestAds = settings.GetBool("isTestAds", false);
    text("mediationSDKTest", mediationSDKTest, "");
}

void AdsManager::CreateAdapters() {
    // The three callbacks hold a handle instead of a raw `this`: an adapter's late call looks the
    // facade up again and does nothing if it is gone.
    auto rewarded = [self = engine::Handle<AdsManager>(this)](const std::string& type, double amount) {
        if (AdsManager* ads = self.Get()) ads->RewardedVideoAdRewarded(type, amount);
    };
    auto opened = [self = engine::Handle<AdsManager>(this)] {
        if (AdsManager* ads = self.Get()) ads->AdOpened();
    };
    auto closed = [self = engine::Handle<AdsManager>(this)] {
        if (AdsManager* ads = self.Get()) ads->AdClosed();
    };
    // The `!_direct` test keeps an existing adapter from being replaced. Without the SDK, _direct
    // stays null, and Direct() then reads the same as if the support were switched off.
    if (directSupport && !_direct) {
        if (engine::AdNetworkSdk* sdk = engine::Service<engine::AdNetworkSdk>::TryGet())
            _direct = std::make_unique<DirectAds>(
                *sdk, directiOSOpenAdsUnitId, directAndroidOpenAdsUnitId, directIosBannerUnitId,
                directAndroidBannerUnitId, directIosInterstitialUnitId, directAndroidInterstitialUnitId,
                directIosRewardedUnitId, directAndroidRewardedUnitId, rewarded, opened, closed);
        else
            engine::Log::Warning("ads: the direct network is asked for, but this platform has no ad network");
    }
    // Returning here leaves a direct adapter made above in use: with isTestAds and directSupport
    // both on, the direct adapter is the only one.
    if (isTestAds || !mediationSupport || _mediation) return;
    engine::MediationSdk* sdk = engine::Service<engine::MediationSdk>::TryGet();
    if (!sdk) {
        engine::Log::Info("ads: no mediation SDK on this platform; no ad will be shown");
        return;
    }
    _mediation = std::make_unique<MediationAds>(*this, *sdk, mediationSDKKey, mediationIosBannerUnitId,
                                                mediationAndroidBannerUnitId, mediationIosInterstitialUnitId,
                                                mediationAndroidInterstitialUnitId, mediationIosRewardedUnitId,
                                                mediationAndroidRewardedUnitId, rewarded, opened, closed);
}

bool AdsManager::FullScreenAdBusy() {
    const engine::AdScreen* screen = engine::Service<engine::AdScreen>::TryGet();
    // A platform without an ad screen counts as not busy, so requests go through to the adapters.
    if (!screen || !screen->IsShowing()) return false;
    engine::Log::Info("ads: a full-screen ad is on screen; the request is ignored");
    return true;
}

// The direct adapter is asked for an app-open ad straight after its Init, so it gets that request
// at start-up as well as on each return to the game.
void AdsManager::Init() {
    if (IGameAds* direct = Direct()) {
        direct->Init();
        direct->ShowOpenAdIfAvailable();
    }
    if (IGameAds* mediation = Mediation()) mediation->Init();
}

void AdsManager::Update() {
    if (IGameAds* direct = Direct()) direct->Update();
}

void AdsManager::OnApplicationPause(bool paused) {
    // Only the return to the game matters here; going into the background asks for nothing.
    if (paused) return;
    if (IGameAds* direct = Direct()) direct->ShowOpenAdIfAvailable();
}

void AdsManager::ShowBanner() {
    if (IGameAds* direct = Direct()) direct->ShowBanner();
    if (IGameAds* mediation = Mediation()) mediation->ShowBanner();
}

void AdsManager::HideBanner() {
    if (IGameAds* direct = Direct()) direct->HideBanner();
    if (IGameAds* mediation = Mediation()) mediation->HideBanner();
}

void AdsManager::LoadInterstitial() {
    if (IGameAds* direct = Direct()) direct->LoadInterstitial();
    if (IGameAds* mediation = Mediation()) mediation->LoadInterstitial();
}

bool AdsManager::IsInterstitialReady() {
    // When the direct adapter is present its answer is final, even if it is false; mediation is
    // asked only in its absence.
    if (IGameAds* direct = Direct()) return direct->IsInterstitialReady();
    if (IGameAds* mediation = Mediation()) return mediation->IsInterstitialReady();
    return kInsideEditor;
}

bool AdsManager::IsRewardedReady() {
    if (IGameAds* direct = Direct()) return direct->IsRewardedReady();
    if (IGameAds* mediation = Mediation()) return mediation->IsRewardedReady();
    return kInsideEditor;
}

// `finished` is how the caller continues, so it also runs when no ad is shown because the screen
// is busy or mediation has nothing ready.
void AdsManager::ShowInterstitial(engine::Action finished) {
    if (FullScreenAdBusy()) {
        // No second ad, as when none is ready; ResumeFromAds belongs to the ad on screen.
        if (finished) finished();
        return;
    }
    if (IGameAds* direct = Direct()) {
        EventInterPass();
        // Passed without std::move because the mediation part below still uses the callback.
        direct->ShowInterstitial(finished);
    }
    IGameAds* mediation = Mediation();
    if (!mediation) return;
    if (IsInterstitialReady()) {
        // Counted before the adapter is called, so the number tells requests handed on, not ads
        // that were actually seen.
        EventInterPass();
        mediation->ShowInterstitial(std::move(finished));
        // The player will come back to the game from this ad; the flag keeps AppOpenAdLauncher
        // from answering that return with an app-open ad.
        AppOpenAdManager::SetResumeFromAds(true);
        return;
    }
    // With no ad ready the caller continues at once, and the flag is cleared because no ad of this
    // request will cause a return.
    if (finished) finished();
    AppOpenAdManager::SetResumeFromAds(false);
}

void AdsManager::ShowRewardedVideo(engine::Action finished, engine::Action watchFailed) {
    // Unlike an interstitial request, a refused one runs neither callback: calling `finished`
    // would grant the reward without a video.
    if (FullScreenAdBusy()) return;
    if (IGameAds* direct = Direct()) {
        EventRewardPass();
        direct->ShowRewardedVideo(finished, watchFailed);
    }
    IGameAds* mediation = Mediation();
    if (!mediation) return;
    if (IsRewardedReady()) {
        EventRewardPass();
        mediation->ShowRewardedVideo(std::move(finished), std::move(watchFailed));
        AppOpenAdManager::SetResumeFromAds(true);
        return;
    }
    // Nothing was ready, so neither callback runs here, and the next return to the game may bring
    // an app-open ad.
    AppOpenAdManager::SetResumeFromAds(false);
}

// This form checks neither the ad screen nor readiness and leaves ResumeFromAds alone. Each
// adapter that gets the request counts as one pass, so with both present a RewardPass of 4 becomes
// 6.
void AdsManager::ShowRewardedVideo(const std::string& type, double amount) {
    if (IGameAds* direct = Direct()) {
        EventRewardPass();
        direct->ShowRewardedVideo(type, amount);
    }
    if (IGameAds* mediation = Mediation()) {
        EventRewardPass();
        mediation->ShowRewardedVideo(type, amount);
    }
}

void AdsManager::ShowMediationDebugger() {
    if (IGameAds* mediation = Mediation()) mediation->ShowMediationDebugger();
}

void AdsManager::ShowOpenAd() {
    if (IGameAds* direct = Direct()) direct->ShowOpenAdIfAvailable();
    // Depends on the setting alone, not on a mediation adapter: AppOpenAdManager loads its ads
    // through the ad-network SDK.
    if (mediationSupport) AppOpenAdManager::Instance().ShowAdIfAvailable();
}

void AdsManager::EventInterPass() {
    // Stored first and then read back for the event, so analytics gets the new count: with 4
    // stored, 5 is written and 5 is reported.
    SetInterPass(InterPass() + 1);
    engine::GetAnalytics().LogEvent("impdau_inter_passed", {{"ImpdauPassed", InterPass()}});
}

void AdsManager::EventRewardPass() {
    SetRewardPass(RewardPass() + 1);
    engine::GetAnalytics().LogEvent("impdau_reward_passed", {{"ImpdauPassed", RewardPass()}});
}

} // namespace game
