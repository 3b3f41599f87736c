#pragma once
// What the game's mediation adapter asks of an ad mediation SDK (banner, interstitial and
// rewarded ads). The events are the SDK's global events for all ad units; a binding raises
// them on the main thread, from Update, which the engine calls once per frame. A phone build
// installs a binding of the real SDK; the desktop game and tests install the simulated network
// (SimulatedMediationSdk). Installed by the host (Engine::SetMediationSdk); main thread only.

#include "engine/time/Clock.h"
#include "engine/ui/UiEvent.h"

#include <string>

namespace engine {

class MediationSdk {
public:
    virtual ~MediationSdk() = default;

    // Once per frame (real time): loads complete, events are raised.
    virtual void Update(const Clock& realTime) = 0;

    UiEvent<> OnSdkInitializedEvent;
    virtual void SetSdkKey(const std::string& key) = 0;
    virtual void InitializeSdk() = 0;
    virtual void ShowMediationDebugger() = 0;

    // Banner at the bottom centre of the screen.
    virtual void CreateBanner(const std::string& adUnitId) = 0;
    virtual void ShowBanner(const std::string& adUnitId) = 0;
    virtual void HideBanner(const std::string& adUnitId) = 0;
    UiEvent<> OnBannerLoadedEvent;
    UiEvent<const std::string&> OnBannerLoadFailedEvent; // error message

    virtual void LoadInterstitial(const std::string& adUnitId) = 0;
    virtual bool IsInterstitialReady(const std::string& adUnitId) = 0;
    virtual void ShowInterstitial(const std::string& adUnitId) = 0;
    UiEvent<> OnInterstitialLoadedEvent;
    UiEvent<const std::string&> OnInterstitialLoadFailedEvent;
    UiEvent<> OnInterstitialDisplayedEvent;
    UiEvent<> OnInterstitialClickedEvent;
    UiEvent<> OnInterstitialHiddenEvent;
    UiEvent<const std::string&> OnInterstitialDisplayFailedEvent;

    virtual void LoadRewardedAd(const std::string& adUnitId) = 0;
    virtual bool IsRewardedAdReady(const std::string& adUnitId) = 0;
    virtual void ShowRewardedAd(const std::string& adUnitId) = 0;
    UiEvent<> OnRewardedAdLoadedEvent;
    UiEvent<const std::string&> OnRewardedAdLoadFailedEvent;
    UiEvent<const std::string&> OnRewardedAdDisplayFailedEvent;
    UiEvent<> OnRewardedAdDisplayedEvent;
    UiEvent<> OnRewardedAdClickedEvent;
    UiEvent<> OnRewardedAdHiddenEvent;
    UiEvent<const std::string&, int> OnRewardedAdReceivedRewardEvent; // reward label and amount
    UiEvent<> OnRewardedAdRevenuePaidEvent;
};

} // namespace engine
