/*
 * Routes ad requests to two optional adapters, direct and mediation, each used only when its
 * support flag is set and its object exists. Start claims the single live slot, keeps the object
 * across scenes and initialises the adapters; after that, frame updates and app resumes reach only
 * the direct one. Banner and loading commands go to both, while a readiness question goes to the
 * direct adapter if there is one. The show calls count a request just before handing it to an
 * adapter.
 */
#include "game/ads/AdsManager.h"

#include "game/ads/AppOpenAdManager.h"

#include "engine/core/Scene.h"
#include "engine/platform/Analytics.h"
#include "engine/store/KeyValueStore.h"

namespace game {
namespace {

// There is no editor: a device build never pretends that an ad is ready.
constexpr bool kInsideEditor = false;

} // namespace

int AdsManager::InterPass() { return engine::Store().GetInt(InterPassKey, 0); }
void AdsManager::SetInterPass(int value) { engine::Store().SetInt(InterPassKey, value); }
int AdsManager::RewardPass() { return engine::Store().GetInt(RewardPassKey, 0); }
void AdsManager::SetRewardPass(int value) { engine::Store().SetInt(RewardPassKey, value); }

void AdsManager::Start() {
    // A second facade returns before Init, so it neither replaces the live one nor initialises
    // adapters of its own.
    if (AdsManager* live = instance_.Get(); live && live != this) {
        engine::Destroy(GetGameObject());
        return;
    }
    instance_ = this;
    engine::DontDestroyOnLoad(GetGameObject());
    // The mediation adapter is created here once one exists for this platform; until then
    // the slot stays empty and the no-ad rules below apply.
    Init();
}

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
    // Only the return to the foreground asks for an app-open ad; going to the background does
    // nothing.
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
    // The direct adapter's answer is final, even when it is false; mediation is asked only when
    // there is no direct adapter.
    if (IGameAds* direct = Direct()) return direct->IsInterstitialReady();
    if (IGameAds* mediation = Mediation()) return mediation->IsInterstitialReady();
    return kInsideEditor;
}

bool AdsManager::IsRewardedReady() {
    if (IGameAds* direct = Direct()) return direct->IsRewardedReady();
    if (IGameAds* mediation = Mediation()) return mediation->IsRewardedReady();
    return kInsideEditor;
}

void AdsManager::ShowInterstitial(engine::Action finished) {
    if (IGameAds* direct = Direct()) {
        EventInterPass();
        // `finished` is copied here because the mediation branch below may still need it; there it
        // is moved, being used for the last time.
        direct->ShowInterstitial(finished);
    }
    IGameAds* mediation = Mediation();
    if (!mediation) return;
    if (IsInterstitialReady()) {
        EventInterPass();
        mediation->ShowInterstitial(std::move(finished));
        AppOpenAdManager::ResumeFromAds = true;
        return;
    }
    // No ad is ready, so the caller's continuation runs at once and the game does not wait for an
    // ad that never opens.
    if (finished) finished();
    AppOpenAdManager::ResumeFromAds = false;
}

void AdsManager::ShowRewardedVideo(engine::Action finished, engine::Action watchFailed) {
    if (IGameAds* direct = Direct()) {
        EventRewardPass();
        direct->ShowRewardedVideo(finished, watchFailed);
    }
    IGameAds* mediation = Mediation();
    if (!mediation) return;
    if (IsRewardedReady()) {
        EventRewardPass();
        mediation->ShowRewardedVideo(std::move(finished), std::move(watchFailed));
        AppOpenAdManager::ResumeFromAds = true;
        return;
    }
    // Unlike an interstitial, `finished` is not run here, because it would grant the reward
    // without a video.
    AppOpenAdManager::ResumeFromAds = false;
}

// This form checks no readiness and leaves ResumeFromAds alone. It counts per adapter: with both
// active, one call adds 2 to the stored counter.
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
    // With mediation, app-open ads come from the app-open ad manager once it is built.
}

void AdsManager::EventInterPass() {
    // Stored before it is logged, so the event includes this request: a stored 4 becomes 5, and 5
    // is reported.
    SetInterPass(InterPass() + 1);
    engine::GetAnalytics().LogEvent("impdau_inter_passed", {{"ImpdauPassed", InterPass()}});
}

void AdsManager::EventRewardPass() {
    SetRewardPass(RewardPass() + 1);
    engine::GetAnalytics().LogEvent("impdau_reward_passed", {{"ImpdauPassed", RewardPass()}});
}

} // namespace game
