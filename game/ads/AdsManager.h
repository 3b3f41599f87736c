#pragma once
// The one ad facade: every interstitial, rewarded video and banner the game asks for goes
// through it. It picks the adapter that serves a request, counts the interstitial and rewarded
// requests it hands on (stored counters reported to analytics), answers for the callers when
// no ad is ready, and keeps the app-open flag ResumeFromAds up to date. While a full-screen
// ad is on the device's ad screen, further interstitial and rewarded requests are ignored (a
// double click asks for one ad).
//
// Rewards are granted only inside a `finished` callback; when no ad is ready, `finished` of a
// rewarded request never runs. The facade lives in a scene; on its first frame it becomes the
// one facade and survives scene loads (a second one destroys its own object), and creates the
// mediation adapter (unless test mode is on) and, when asked for, the direct adapter over the
// engine's ad SDKs. Settings (the support flags, ad unit ids, SDK key) are set by the scene
// builder from the deployment settings (ApplySettings). Main thread only.

#include "game/ads/IGameAds.h"

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <memory>
#include <string>

namespace engine {
class Settings;
}

namespace game {

class AdsManager : public engine::Component {
public:
    static constexpr const char* InterPassKey = "InterPassKey";
    static constexpr const char* RewardPassKey = "RewardPassKey";
    static constexpr bool isTest = false;

    // The live facade, or null before one has had its first frame.
    static AdsManager* Instance() { return instance_.Get(); }

    // Settings of the scene object, in declaration order.
    bool directSupport = false;
    std::string directAndroidBannerUnitId;
    std::string directAndroidOpenAdsUnitId;
    std::string directAndroidInterstitialUnitId;
    std::string directAndroidRewardedUnitId;
    std::string directIosBannerUnitId;
    std::string directiOSOpenAdsUnitId;
    std::string directIosInterstitialUnitId;
    std::string directIosRewardedUnitId;
    std::unique_ptr<IGameAds> _direct;
    bool mediationSupport = false;
    std::string mediationSDKKey;
    std::string mediationAndroidBannerUnitId;
    std::string mediationIosBannerUnitId;
    std::string mediationAndroidInterstitialUnitId;
    std::string mediationIosInterstitialUnitId;
    std::string mediationAndroidRewardedUnitId;
    std::string mediationIosRewardedUnitId;
    std::unique_ptr<IGameAds> _mediation;
    bool isTestAds = false;
    std::string mediationSDKTest;

    // The settings file's keys are the field names ("mediationSupport", "isTestAds",
    // "mediationSDKKey", "mediationAndroidInterstitialUnitId", ...). Missing keys give the
    // desktop game's defaults: the mediation adapter on, test mode off, the direct adapter
    // off, and the ad unit ids of the simulated networks.
    void ApplySettings(const engine::Settings& settings);

    // Stored counters of requests handed to an adapter, over the life of the installation.
    static int InterPass();
    static void SetInterPass(int value);
    static int RewardPass();
    static void SetRewardPass(int value);

    void ShowBanner();
    void HideBanner();
    void LoadInterstitial();
    bool IsInterstitialReady();
    bool IsRewardedReady();
    void ShowInterstitial(engine::Action finished);
    void ShowRewardedVideo(engine::Action finished, engine::Action watchFailed);
    void ShowRewardedVideo(const std::string& type, double amount);
    void ShowMediationDebugger();
    void ShowOpenAd();
    void EventInterPass();
    void EventRewardPass();

    // The callbacks adapters are made with; the facade neither pauses the game nor mutes
    // the music around a full-screen ad.
    void AdOpened() {}
    void AdClosed() {}
    void RewardedVideoAdRewarded(const std::string& /*type*/, double /*amount*/) {}

    void Start() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;

private:
    IGameAds* Direct() const { return directSupport ? _direct.get() : nullptr; }
    IGameAds* Mediation() const { return mediationSupport ? _mediation.get() : nullptr; }
    void Init();
    void CreateAdapters();
    // A full-screen ad is on screen or about to be: a request now would be a second one.
    static bool FullScreenAdBusy();

    static inline engine::Handle<AdsManager> instance_;
};

} // namespace game
