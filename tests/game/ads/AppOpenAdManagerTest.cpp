// App-open ads over the simulated ad network: the three tiers with their 3 s retries, the
// sequential chain, showing the first filled tier, the 4-hour rule, and the launcher's rule
// for returns to the game.
#include "game/ads/AppOpenAdManager.h"
#include "game/ads/AppOpenAdLauncher.h"

#include "SimulatedAdsFixture.h"

#include "game/common/FixedWallClock.h"
#include "game/common/GlobalData.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"

#include <gtest/gtest.h>

namespace game {
namespace {

using engine::AdFormat;

// Adds a settable wall clock and the shared app-open manager to the simulated network. The base is
// built first, then the clock, then the scope that installs it; destruction runs the other way, so
// the scope ends before the clock it refers to.
struct AppOpenFixture : SimulatedAdsFixture {
    // Stands still unless a test sets it, so stepping the host does not age a loaded ad.
    FixedWallClock clock{DateTime::FromParts(2026, 12, 24, 12).Ticks()};
    engine::ServiceScope<WallClock> clockScope{clock};
    AppOpenAdManager& manager = AppOpenAdManager::Instance();

    explicit AppOpenFixture(engine::SimulatedAdSettings settings = Quick()) : SimulatedAdsFixture(settings) {}
    engine::SimulatedAdSupply& Supply() { return network->Supply(); }
    // Counts requests started, filled or not, and does not tell the tiers' own requests from those
    // of the chain.
    int Loads() const { return network->Supply().LoadsStarted(AdFormat::AppOpen); }
    void Launch() {
        host.GetScene().CreateObject("Launcher").AddComponent<AppOpenAdLauncher>();
        host.Step(2); // the SDK is ready a frame later and the first loads start
    }
    // Both changes come without a frame between them, so callers step the host afterwards to let a
    // requested ad appear.
    void ReturnToTheGame() {
        host.GetEngine().SetApplicationPaused(true);
        host.GetEngine().SetApplicationPaused(false);
    }
};

TEST(AppOpenAdManagerTest, AllTiersFailingRetryEveryThreeSecondsAndTheChainStopsAfterTierThree) {
    engine::SimulatedAdSettings settings = SimulatedAdsFixture::Quick();
    settings.fillRate = 0;
    AppOpenFixture f(settings);
    // Opened before Launch so that it catches the failures of the first loads.
    engine::LogCapture log;
    f.Launch();
    EXPECT_EQ(f.Loads(), 4) << "three tiers and the chain's first step";
    // The steps are sized so that one chain request ends in each: the first failure starts request
    // 5, the second starts request 6, and the third ends the chain.
    f.host.StepSeconds(0.55);
    EXPECT_EQ(f.Loads(), 5) << "the chain goes on with tier 2 at once";
    f.host.StepSeconds(0.5);
    EXPECT_EQ(f.Loads(), 6) << "and tier 3";
    f.host.StepSeconds(0.5);
    EXPECT_EQ(f.manager.tierIndex, 1) << "the chain stopped, back at tier 1";
    EXPECT_TRUE(log.Contains("Failed to load New the ad. (reason: No fill), tier demo-app-open-tier-2"));
    EXPECT_TRUE(log.Contains("Failed to load New the ad. (reason: No fill), tier 3"));
    // About 3.55 s have now passed. The three tiers failed near 0.5 s and retry near 3.5 s, so 6 +
    // 3 = 9. The next 3.5 s cover another failed load and another 3 s wait: 9 + 3 = 12.
    f.host.StepSeconds(2.0);
    EXPECT_EQ(f.Loads(), 9) << "each tier again 3 s after its failure";
    f.host.StepSeconds(3.5);
    EXPECT_EQ(f.Loads(), 12) << "and every 3 s after that; the chain waits for the next LoadAd";
    EXPECT_FALSE(f.manager.GetAdsReady());
}

TEST(AppOpenAdManagerTest, TheFirstFilledTierIsShownAndEveryoneIsReloadedAfterIt) {
    AppOpenFixture f;
    // Scripts just the first app-open request to fail; the later ones fill, so tier 2 is the first
    // tier with an ad.
    f.Supply().ScriptLoad(AdFormat::AppOpen, false); // tier 1
    f.Launch();
    f.host.StepSeconds(0.6);
    std::shared_ptr<engine::AppOpenAd> ready;
    ASSERT_TRUE(f.manager.GetAdsReady(ready));
    EXPECT_EQ(ready->ToString(), "AppOpenAd #1 (demo-app-open-tier-2)");
    EXPECT_TRUE(f.manager.HasPrimaryAd());
    // The baseline for the reload check: after the ad closes, the three tiers and the chain's
    // first step each ask again, which gives the 4.
    const int loads = f.Loads();
    f.manager.ShowAdIfAvailable();
    f.host.Step();
    EXPECT_TRUE(f.manager.isShowingAd);
    f.manager.ShowAdIfAvailable(); // a second ask while it is up
    ASSERT_TRUE(f.WaitUntilNoAdOnScreen());
    EXPECT_EQ(f.Screen().PresentedCount(AdFormat::AppOpen), 1);
    EXPECT_FALSE(f.manager.isShowingAd);
    EXPECT_FALSE(f.manager.GetAdsReady()) << "every slot emptied, also the ones not shown";
    EXPECT_FALSE(f.manager.HasPrimaryAd());
    EXPECT_EQ(f.Loads(), loads + 4) << "four new requests";
}

TEST(AppOpenAdManagerTest, ThePrimaryAdIsAvailableForLessThanFourHours) {
    AppOpenFixture f;
    f.Launch();
    f.host.StepSeconds(0.6);
    ASSERT_TRUE(f.manager.HasPrimaryAd());
    // The clock has not moved since the launch, so this is also the moment at which the ad was
    // filled.
    const int64_t filled = f.clock.UtcTicks();
    // 3 h 59 min is 14340 s and still counts as available; exactly 4 h, 14400 s, does not, so the
    // limit itself is already too late.
    f.clock.SetUtcTicks(filled + (3 * 3600 + 59 * 60) * DateTime::TicksPerSecond);
    EXPECT_TRUE(f.manager.IsAdAvailable());
    f.clock.SetUtcTicks(filled + 4 * 3600 * DateTime::TicksPerSecond);
    EXPECT_FALSE(f.manager.IsAdAvailable());
}

TEST(AppOpenAdManagerTest, AReturnToTheGameShowsAnAdOnlyAfterStartUpAndNotAfterTheGamesOwnAds) {
    AppOpenFixture f;
    f.Launch();
    f.host.StepSeconds(0.6);
    // An ad is ready from here on, so an empty screen below comes from the launcher's rules and
    // not from a lack of ads.
    ASSERT_TRUE(f.manager.GetAdsReady());
    engine::LogCapture log;
    f.ReturnToTheGame();
    f.host.Step();
    EXPECT_FALSE(f.Screen().IsShowing()) << "start-up not finished";
    EXPECT_TRUE(log.Contains("PAUSE APP+ SHOW OPEN ADS"));
    EXPECT_FALSE(log.Contains("trigger show Open ads"));

    // Lifts the start-up condition, which leaves the resume-from-ads flag as the one thing that
    // holds the ad back.
    GlobalData::Instance().SetIsInit(true);
    AppOpenAdManager::SetResumeFromAds(true);
    f.ReturnToTheGame();
    f.host.Step();
    EXPECT_FALSE(f.Screen().IsShowing()) << "the return came from one of the game's own ads";
    EXPECT_TRUE(AppOpenAdManager::ResumeFromAds()) << "the launcher never resets it";

    // An interstitial of the game: its own pause and resume show no app-open ad.
    AppOpenAdManager::SetResumeFromAds(false);
    ASSERT_TRUE(f.WaitForAds());
    f.ads->ShowInterstitial(nullptr);
    ASSERT_TRUE(f.WaitUntilNoAdOnScreen());
    f.host.Step();
    EXPECT_FALSE(f.Screen().IsShowing());
    EXPECT_EQ(f.Screen().PresentedCount(AdFormat::AppOpen), 0);

    // The interstitial's close has cleared the flag, so this plain return meets all the conditions
    // and shows the ad that was held back until now.
    f.ReturnToTheGame();
    f.host.Step();
    EXPECT_TRUE(f.Screen().IsShowing());
    EXPECT_EQ(f.Screen().Current()->format, AdFormat::AppOpen);
}

TEST(AppOpenAdManagerTest, TheFacadesShowOpenAdReachesTheManager) {
    AppOpenFixture f;
    f.Launch();
    f.host.StepSeconds(0.6);
    ASSERT_TRUE(f.manager.GetAdsReady());
    // These preconditions rule out an empty slot or an ad already up, so a failure further down
    // points at the facade's forwarding.
    ASSERT_FALSE(f.manager.isShowingAd);
    ASSERT_TRUE(f.ads->mediationSupport);
    f.ads->ShowOpenAd();
    f.host.Step();
    ASSERT_TRUE(f.Screen().IsShowing());
    EXPECT_EQ(f.Screen().Current()->format, AdFormat::AppOpen);
}

} // namespace
} // namespace game
