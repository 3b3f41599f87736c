#pragma once
// What an ad adapter offers the ad facade (AdsManager). Adapters talk to an ad-network or
// mediation SDK; every callback they run arrives on the main thread. Either callback of a
// show request may be empty.

#include "engine/core/SmallFunction.h"

#include <string>

namespace game {

class IGameAds {
public:
    virtual ~IGameAds() = default;

    virtual void Init() = 0;   // start the SDK and load the first ads
    virtual void Update() = 0; // per-frame step
    virtual void ShowMediationDebugger() = 0;
    virtual void ShowBanner() = 0;
    virtual void HideBanner() = 0;
    virtual bool IsRewardedReady() = 0;
    virtual void LoadRewardedVideo() = 0;
    // The reward is reported through the adapter's rewarded callback with this type and amount.
    virtual void ShowRewardedVideo(const std::string& type, double amount) = 0;
    // `finished` after a rewarded viewing, `watchFailed` after a viewing without reward.
    virtual void ShowRewardedVideo(engine::Action finished, engine::Action watchFailed) = 0;
    virtual bool IsInterstitialReady() = 0;
    virtual void LoadInterstitial() = 0;
    virtual void ShowInterstitial(engine::Action finished) = 0;
    virtual void ShowOpenAdIfAvailable() = 0;
};

} // namespace game
