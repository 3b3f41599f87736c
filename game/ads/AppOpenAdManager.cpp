/*
 * Loads app-open ads, shows one when allowed, and starts loading again once it has closed or
 * failed. LoadAd fills two separate stores: the tier slots, from which ShowAdIfAvailable takes its
 * ad, and the primary slot, which serves IsAdAvailable. SDK events and timers come back through
 * Through, so they reach a manager only while it is the current one. Instance() replaces the
 * manager when the engine or SDK changes, so a reference to it should not be kept across such a
 * change.
 */
#include "game/ads/AppOpenAdManager.h"

#include "game/common/Timer.h"
#include "game/common/WallClock.h"

#include "engine/ads/AdNetworkSdk.h"
#include "engine/ads/AdScreen.h"
#include "engine/assets/Settings.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/platform/Engine.h"

namespace game {
namespace {

constexpr float kTierRetrySeconds = 3;

// Wraps a callback so that it runs only for a live, current manager. The weak pointer fails once
// the manager is destroyed, and the pointer inside is null once it is being replaced. Locking
// keeps only that small cell alive, not the manager itself.
template <typename F>
auto Through(const std::shared_ptr<AppOpenAdManager*>& self, F f) {
    return [weak = std::weak_ptr<AppOpenAdManager*>(self), f](auto&&... args) {
        if (std::shared_ptr<AppOpenAdManager*> alive = weak.lock(); alive && *alive) f(**alive, args...);
    };
}

} // namespace

AppOpenAdManager::AppOpenAdManager(engine::Engine* engine, engine::AdNetworkSdk* sdk)
    : engine_(engine), sdk_(sdk), self_(std::make_shared<AppOpenAdManager*>(this)) {
    if (engine) {
        // The object serves as a sign of life: when its scene is gone the handle reads null, and
        // Instance() makes a new manager even if the engine's address is the same.
        engine::GameObject& anchor = engine::ActiveScene().CreateObject("AppOpenAdManager");
        engine::DontDestroyOnLoad(anchor);
        anchor_ = &anchor;
    }
    const engine::Settings& settings = engine::Settings::Current();
    ID_TIER_1 = settings.GetString("appOpenTier1UnitId", "demo-app-open-tier-1");
    ID_TIER_2 = settings.GetString("appOpenTier2UnitId", "demo-app-open-tier-2");
    ID_TIER_3 = settings.GetString("appOpenTier3UnitId", "demo-app-open-tier-3");
}

AppOpenAdManager& AppOpenAdManager::Instance() {
    engine::Engine* engine = engine::Service<engine::Engine>::TryGet();
    engine::AdNetworkSdk* sdk = engine::Service<engine::AdNetworkSdk>::TryGet();
    // A new engine (a new run, a new test) starts with a new manager: the old one's ads
    // belong to an SDK that is gone.
    if (!instance_ || instance_->engine_ != engine || instance_->sdk_ != sdk || (engine && !instance_->anchor_)) {
        // Cuts off the old manager's callbacks before the new one is built, since reset destroys
        // the old one only after the constructor has finished.
        if (instance_) *instance_->self_ = nullptr;
        instance_.reset(new AppOpenAdManager(engine, sdk));
    }
    return *instance_;
}

std::shared_ptr<engine::AppOpenAd>& AppOpenAdManager::TierSlot(int tier) {
    // Any value other than 1 or 2 gives the third slot.
    return tier == 1 ? ad1 : tier == 2 ? ad2 : ad3;
}

bool AppOpenAdManager::GetAdsReady(std::shared_ptr<engine::AppOpenAd>& ads) const {
    for (const std::shared_ptr<engine::AppOpenAd>* slot : {&ad1, &ad2, &ad3})
        if (*slot) {
            ads = *slot;
            return true;
        }
    ads = nullptr;
    return false;
}

bool AppOpenAdManager::GetAdsReady() const {
    std::shared_ptr<engine::AppOpenAd> ignored;
    return GetAdsReady(ignored);
}

bool AppOpenAdManager::IsAdAvailable() const {
    const WallClock* clock = engine::Service<WallClock>::TryGet();
    // The limit is 144,000,000,000 ticks and the comparison is strict, so an ad exactly 4 hours
    // old no longer counts. Without a clock the age is unknown and the answer is false.
    return ad && clock && clock->UtcTicks() - loadTime < MaxAgeTicks;
}

// Starts the three tier loads side by side and the sequential chain beside them, so one call can
// request the same unit id twice, once for its tier slot and once for the primary slot.
void AppOpenAdManager::LoadAd() {
    LoadAds(ID_TIER_1, 1);
    LoadAds(ID_TIER_2, 2);
    LoadAds(ID_TIER_3, 3);
    LoadAOA();
}

void AppOpenAdManager::LoadAds(const std::string& id, int tier) {
    engine::Log::Info("Start Load Ads {}", id);
    if (!sdk_) return;
    sdk_->LoadAppOpenAd(
        id, Through(self_, [id, tier](AppOpenAdManager& manager, std::shared_ptr<engine::AppOpenAd> loaded,
                                      const std::string& error) {
            if (loaded) {
                manager.TierSlot(tier) = loaded;
                engine::Log::Info("App New open ad is loaded. = {}", loaded->ToString());
                return;
            }
            engine::Log::Info("Failed to load New the ad. (reason: {}), tier {}", error, id);
            // One filled slot is enough to show an ad, so retries end there: if tier 1 fails while
            // tier 2 is loaded, slot 1 stays empty until the next LoadAd.
            if (manager.GetAdsReady()) return;
            // The retry is wrapped again because the timer may fire after this manager has been
            // replaced.
            Timer::DelayedCallBehindAds(
                kTierRetrySeconds, Through(manager.self_, [id, tier](AppOpenAdManager& m) { m.LoadAds(id, tier); }));
        }));
}

void AppOpenAdManager::LoadAOA() {
    engine::Log::Info("Start request Open App Ads Tier {}", tierIndex);
    if (!sdk_) return;
    const std::string& id = tierIndex == 2 ? ID_TIER_2 : tierIndex == 3 ? ID_TIER_3 : ID_TIER_1;
    sdk_->LoadAppOpenAd(id, Through(self_, [](AppOpenAdManager& manager, std::shared_ptr<engine::AppOpenAd> loaded,
                                              const std::string& error) {
                            if (!loaded) {
                                engine::Log::Info("Failed to load New the ad. (reason: {}), tier {}", error,
                                                  manager.tierIndex);
                                // Failures move the index from 1 to 2 to 3; the third makes it 4,
                                // which resets it to 1 and ends the chain. There is no timed retry
                                // here, so the primary slot waits for the next LoadAd.
                                if (++manager.tierIndex > 3) {
                                    manager.tierIndex = 1;
                                    return;
                                }
                                manager.LoadAOA();
                                return;
                            }
                            manager.ad = loaded;
                            engine::Log::Info("App New open ad is loaded. = {}", loaded->ToString());
                            // Back to tier 1, so that the next chain starts from the top whichever
                            // tier served this one.
                            manager.tierIndex = 1;
                            const WallClock* clock = engine::Service<WallClock>::TryGet();
                            manager.loadTime = clock ? clock->UtcTicks() : 0;
                            if (!manager.showFirstOpen && ConfigOpenApp) manager.showFirstOpen = true;
                        }));
}

bool AppOpenAdManager::MayShowAppOpenAd() const {
    const engine::AdScreen* screen = engine::Service<engine::AdScreen>::TryGet();
    const bool adsBusy = screen && (screen->IsShowing() || screen->ReturningFromAd());
    return !adsBusy && Wanted();
}

void AppOpenAdManager::ShowAdIfAvailable() {
    // This local copy keeps the ad alive through Show, even if a handler empties the slots
    // meanwhile.
    std::shared_ptr<engine::AppOpenAd> shown;
    if (!GetAdsReady(shown) || isShowingAd || !MayShowAppOpenAd()) return;
    // The listeners are attached before Show so that no event it raises is missed, including an
    // immediate failure.
    shown->OnAdDidDismissFullScreenContent.AddListener(
        Through(self_, [](AppOpenAdManager& m) { m.HandleAdDidDismissFullScreenContent(); }));
    shown->OnAdFailedToPresentFullScreenContent.AddListener(
        Through(self_, [](AppOpenAdManager& m, const std::string& message) {
            m.HandleAdFailedToPresentFullScreenContent(message);
        }));
    shown->OnAdDidPresentFullScreenContent.AddListener(
        Through(self_, [](AppOpenAdManager& m) { m.HandleAdDidPresentFullScreenContent(); }));
    shown->OnAdDidRecordImpression.AddListener(
        Through(self_, [](AppOpenAdManager& m) { m.HandleAdDidRecordImpression(); }));
    shown->OnAdPaid.AddListener(Through(self_, [](AppOpenAdManager& m, const std::string& currency, int64_t value) {
        m.HandlePaidEvent(currency, value);
    }));
    shown->Show();
}

void AppOpenAdManager::EmptyAllSlots() {
    ad = nullptr;
    ad1 = nullptr;
    ad2 = nullptr;
    ad3 = nullptr;
}

// The slots are emptied before LoadAd: a slot still holding the used ad would make GetAdsReady
// true and stop the retries of failed tiers, and emptying afterwards could discard an ad that had
// just arrived.
void AppOpenAdManager::HandleAdDidDismissFullScreenContent() {
    engine::Log::Info("Closed app open ad");
    EmptyAllSlots();
    isShowingAd = false;
    LoadAd();
}

// Drops the ads and reloads as after a normal close. isShowingAd is not touched, as only the
// present handler turns it on.
void AppOpenAdManager::HandleAdFailedToPresentFullScreenContent(const std::string& message) {
    engine::Log::Info("Failed to present the ad (reason: {})", message);
    EmptyAllSlots();
    LoadAd();
}

void AppOpenAdManager::HandleAdDidPresentFullScreenContent() {
    engine::Log::Info("Displayed app open ad");
    // Set when the ad really appears, not when Show is called; until the dismissal
    // ShowAdIfAvailable refuses further requests.
    isShowingAd = true;
}

void AppOpenAdManager::HandleAdDidRecordImpression() { engine::Log::Info("Recorded ad impression"); }

// The event is only logged; the value is written as received, without conversion.
void AppOpenAdManager::HandlePaidEvent(const std::string& currencyCode, int64_t value) {
    engine::Log::Info("Received paid event. (currency: {}, value: {}", currencyCode, value);
}

} // namespace game
