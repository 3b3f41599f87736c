#pragma once
// App-open ads of the ad-network SDK (engine::AdNetworkSdk), shown when the game starts and
// when the player returns to it. Three ad units (tiers 1 to 3) are loaded at once into one
// slot each; ShowAdIfAvailable shows the first filled tier slot, and after every showing all
// slots are emptied and loaded again. A failed tier load is retried every 3 real seconds
// (Timer) until some tier slot is filled. Beside the tiers, a sequential chain tries tier 1,
// 2, then 3 for the primary slot `ad`, whose age IsAdAvailable tells (under 4 hours).
//
// The loading screen waits on GetAdsReady (at most 7 s); the facade's ShowOpenAd shows through
// ShowAdIfAvailable; AppOpenAdLauncher starts the SDK and asks for an ad on each return to the
// game. ResumeFromAds: the next return comes from one of the game's own interstitial or
// rewarded ads (set by the facade, cleared when that ad hides), so no app-open ad is shown.
//
// One app-open ad per return to the game, whichever network serves it: this manager's tiers
// and the direct adapter (DirectAds) both ask MayShowAppOpenAd before they show one, and it
// says no while any full-screen ad of the game is on the device's ad screen or on its way
// (so a return shows at most one), and in the return that such an ad's own close makes (so
// no app-open ad follows an interstitial, a rewarded video or another app-open ad of either
// network). Nor while the game does not want app-open ads yet (`wanted`: its first level has
// not been played).
//
// One instance per running engine, created on first use; without an ad-network SDK nothing
// loads and nothing shows. Main thread only.

#include "game/common/GlobalData.h"

#include "engine/core/Object.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace engine {
class AdNetworkSdk;
class AppOpenAd;
class Engine;
class GameObject;
} // namespace engine

namespace game {

class AppOpenAdManager {
public:
    static constexpr bool ConfigOpenApp = true;
    static constexpr bool ConfigResumeApp = true;
    // A run-long flag of GlobalData: false at the start of every run (every host).
    static bool ResumeFromAds() { return GlobalData::Instance().ResumeFromAds(); }
    static void SetResumeFromAds(bool value) { GlobalData::Instance().SetResumeFromAds(value); }

    // The three ad unit ids, tier 1 first: deployment settings ("appOpenTier1UnitId", ...),
    // read when the instance is created.
    std::string ID_TIER_1;
    std::string ID_TIER_2;
    std::string ID_TIER_3;

    static constexpr int64_t MaxAgeTicks = 4LL * 3600 * 10'000'000; // 4 hours of 100 ns ticks

    static AppOpenAdManager& Instance();

    // The first filled tier slot (1, 2, 3 in order); false when all three are empty.
    bool GetAdsReady(std::shared_ptr<engine::AppOpenAd>& ads) const;
    bool GetAdsReady() const;
    // The primary slot is filled and was filled less than 4 hours ago (UTC, the wall clock).
    bool IsAdAvailable() const;

    // Whether the game wants app-open ads now; set by the menu scene's builder (none before the
    // first level has been played). Empty: always.
    std::function<bool()> wanted;
    bool Wanted() const { return !wanted || wanted(); }
    // Asked by either network before it shows an app-open ad (see above).
    bool MayShowAppOpenAd() const;

    void LoadAd();
    void LoadAds(const std::string& id, int tier);
    void LoadAOA();
    void ShowAdIfAvailable();

    void HandleAdDidDismissFullScreenContent();
    void HandleAdFailedToPresentFullScreenContent(const std::string& message);
    void HandleAdDidPresentFullScreenContent();
    void HandleAdDidRecordImpression();
    void HandlePaidEvent(const std::string& currencyCode, int64_t value);

    bool isShowingAd = false;
    bool showFirstOpen = false;
    int tierIndex = 1;
    int64_t loadTime = 0; // UTC ticks when the primary slot was filled

    bool HasPrimaryAd() const { return static_cast<bool>(ad); }

private:
    AppOpenAdManager(engine::Engine* engine, engine::AdNetworkSdk* sdk);
    std::shared_ptr<engine::AppOpenAd>& TierSlot(int tier);
    void EmptyAllSlots();

    engine::Engine* engine_; // the engine the instance belongs to
    // A persistent object of that engine's scene: gone with the engine, and with it this instance.
    engine::Handle<engine::GameObject> anchor_;
    engine::AdNetworkSdk* sdk_; // null: no ad network on this platform
    std::shared_ptr<engine::AppOpenAd> ad;
    std::shared_ptr<engine::AppOpenAd> ad1;
    std::shared_ptr<engine::AppOpenAd> ad2;
    std::shared_ptr<engine::AppOpenAd> ad3;
    // Load completions and retries reach the instance only while it is the current one.
    std::shared_ptr<AppOpenAdManager*> self_;

    static inline std::unique_ptr<AppOpenAdManager> instance_;
};

} // namespace game
