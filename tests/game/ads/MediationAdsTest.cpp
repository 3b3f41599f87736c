// The mediation adapter over the simulated mediation SDK, through the facade as the game uses
// it: callbacks of every way a viewing can go, retries on the real-time clock, reloads.
#include "game/ads/MediationAds.h"

#include "SimulatedAdsFixture.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace game {
namespace {

using engine::AdFormat;
using ShowScript = engine::SimulatedAdSupply::ShowScript;

TEST(MediationAdsTest, StartUpBringsTheBannerAndLoadsBothKinds) {
    SimulatedAdsFixture f;
    // Started after the fixture is built and still sees the SDK's initialization message, because
    // that event arrives in a later frame.
    engine::LogCapture log;
    ASSERT_NE(f.ads->_mediation, nullptr) << "created from the settings' defaults";
    EXPECT_EQ(f.mediation->SdkKey(), "demo-sdk-key");
    ASSERT_TRUE(f.WaitForAds());
    EXPECT_TRUE(f.Screen().IsBannerShown());
    EXPECT_TRUE(log.Contains("MediationAds >>> OnSdkInitializedEvent"));
    EXPECT_TRUE(log.Contains(">>> MediationAds.OnRewardedAdLoadedEvent"));
}

TEST(MediationAdsTest, TestModeOrNoMediationMakesNoAdapter) {
    for (const char* key : {"isTestAds", "mediationSupport"}) {
        SCOPED_TRACE(key);
        engine::Settings deployment;
        // Gives each key the value that rules mediation out: true for isTestAds, false for
        // mediationSupport.
        deployment.Set(key, std::string(key) == "isTestAds");
        SimulatedAdsFixture f(SimulatedAdsFixture::Quick(), deployment);
        EXPECT_EQ(f.ads->_mediation, nullptr);
        // Sixty frames leave time for a start-up, so the check shows that without the adapter
        // nobody initializes the SDK.
        f.host.Step(60);
        EXPECT_FALSE(f.mediation->IsInitialized());
    }
}

TEST(MediationAdsTest, AnEmptyBannerIdShowsNoBanner) {
    engine::Settings deployment;
    deployment.Set("mediationAndroidBannerUnitId", "");
    SimulatedAdsFixture f(SimulatedAdsFixture::Quick(), deployment);
    // Once the ads are loaded the SDK is running, so a missing banner cannot be one that has
    // merely not come up yet.
    ASSERT_TRUE(f.WaitForAds());
    f.ads->ShowBanner();
    EXPECT_FALSE(f.Screen().IsBannerShown());
}

// Every way one callback-form request can go, and what the caller and the app-open flag see.
TEST(MediationAdsTest, RewardedRequestsPayOnlyAWatchedViewingAndOnlyOnce) {
    // One row holds the script for a viewing and the results expected after it: how often each
    // callback ran, the reward counter and the resume-from-ads flag.
    struct Case {
        const char* name;
        bool ready;
        ShowScript show;
        int finished;
        int watchFailed;
        int rewardPass;
        bool resumeFromAdsAfter;
    };
    // The counter rises for any request made while an ad is ready, so an early close and a failed
    // display both give 1. A failed display runs neither callback and leaves the flag raised,
    // because no hide event comes to clear it.
    const Case cases[] = {
        {"watched to the end", true, {false, std::nullopt}, 1, 0, 1, false},
        {"closed at 2 s", true, {false, 2.0}, 0, 1, 1, false},
        {"fails to display", true, {true, std::nullopt}, 0, 0, 1, true},
        {"not ready", false, {}, 0, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::SimulatedAdSettings settings = SimulatedAdsFixture::Quick();
        // With no fills at all, the rewarded ad can never become ready in this row.
        if (!c.ready) settings.fillRate = 0;
        SimulatedAdsFixture f(settings);
        f.host.Step(60);
        ASSERT_EQ(f.ads->IsRewardedReady(), c.ready);
        f.mediation->Supply().ScriptShow(AdFormat::Rewarded, c.show);
        int finished = 0;
        int failed = 0;
        std::vector<std::string> order;
        f.ads->ShowRewardedVideo(
            [&] {
                ++finished;
                // Notes whether the ad still covered the screen when the reward was paid; the
                // single entry "paid" proves both the order and that it ran once.
                order.push_back(f.Screen().IsShowing() ? "paid on screen" : "paid");
            },
            [&] { ++failed; });
        ASSERT_TRUE(f.WaitUntilNoAdOnScreen());
        f.host.Step(10);
        EXPECT_EQ(finished, c.finished);
        EXPECT_EQ(failed, c.watchFailed);
        EXPECT_EQ(AdsManager::RewardPass(), c.rewardPass);
        EXPECT_EQ(AppOpenAdManager::ResumeFromAds(), c.resumeFromAdsAfter);
        if (c.finished) {
            EXPECT_EQ(order, (std::vector<std::string>{"paid"})) << "after the ad closed";
        }
        if (c.ready) {
            // Holds after a failed display too: the adapter loads a new ad however the viewing
            // went.
            ASSERT_TRUE(f.host.StepUntil([&] { return f.ads->IsRewardedReady(); }, 60)) << "reloaded";
        }
    }
}

TEST(MediationAdsTest, ASecondRequestWhileAnAdIsUpAsksForNoSecondAd) {
    SimulatedAdsFixture f;
    ASSERT_TRUE(f.WaitForAds());
    int paid = 0;
    f.ads->ShowRewardedVideo([&] { ++paid; }, nullptr);
    // Adding 100 makes a wrongly run second callback visible: the total would be 100 or 101
    // instead of 1.
    f.ads->ShowRewardedVideo([&] { paid += 100; }, nullptr); // the double click
    f.host.Step();
    f.ads->ShowInterstitial(nullptr); // and a popup asking for its interstitial meanwhile
    ASSERT_TRUE(f.WaitUntilNoAdOnScreen());
    EXPECT_EQ(paid, 1);
    EXPECT_EQ(AdsManager::RewardPass(), 1);
    // The popup's request is not even counted while the rewarded ad is up.
    EXPECT_EQ(AdsManager::InterPass(), 0);
    EXPECT_EQ(f.Screen().PresentedCount(AdFormat::Rewarded), 1);
    EXPECT_EQ(f.Screen().PresentedCount(AdFormat::Interstitial), 0);
}

TEST(MediationAdsTest, InterstitialRunsFinishedWhenItClosesAndClearsTheFlag) {
    SimulatedAdsFixture f;
    ASSERT_TRUE(f.WaitForAds());
    int finished = 0;
    f.ads->ShowInterstitial([&] { ++finished; });
    // Raised as soon as the request is made, so the pause and resume caused by the ad itself find
    // it set.
    EXPECT_TRUE(AppOpenAdManager::ResumeFromAds());
    f.host.Step(60);
    EXPECT_EQ(finished, 0) << "not while it is on screen";
    ASSERT_TRUE(f.WaitUntilNoAdOnScreen());
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(AppOpenAdManager::ResumeFromAds());
    EXPECT_TRUE(f.host.StepUntil([&] { return f.ads->IsInterstitialReady(); }, 60));
}

// The adapter keeps finished after an early close, since no reward came. The steps below show that
// the next rewarded viewing runs it, even one requested without callbacks, and that it is then
// used up.
TEST(MediationAdsTest, AStoredFinishedOfAnEarlyClosedVideoRunsOnTheNextInterstitialHideUnlessReplaced) {
    SimulatedAdsFixture f;
    ASSERT_TRUE(f.WaitForAds());
    // Called directly, past the facade, because the type-and-amount form belongs to the adapter
    // and the facade's counting plays no part here.
    auto& adapter = static_cast<MediationAds&>(*f.ads->_mediation);
    int paid = 0;
    f.mediation->Supply().ScriptShow(AdFormat::Rewarded, {false, 1.0});
    adapter.ShowRewardedVideo([&] { ++paid; }, nullptr);
    ASSERT_TRUE(f.WaitUntilNoAdOnScreen());
    EXPECT_EQ(paid, 0);
    // A type-and-amount request rewarded: the stored finished runs instead of the rewarded callback.
    ASSERT_TRUE(f.host.StepUntil([&] { return adapter.IsRewardedReady(); }, 60));
    // The early close was scripted for one showing, so this one runs to its end and earns the
    // reward.
    adapter.ShowRewardedVideo("coins", 1);
    ASSERT_TRUE(f.WaitUntilNoAdOnScreen());
    EXPECT_EQ(paid, 1);
    // Emptied once it ran: the next interstitial hide pays nothing more.
    adapter.ShowInterstitial(nullptr);
    ASSERT_TRUE(f.WaitUntilNoAdOnScreen());
    EXPECT_EQ(paid, 1);
}

// The reload after n failures in a row waits 2^min(n, 6) real seconds; a fill starts over.
TEST(MediationAdsTest, FailedLoadsAreRetriedAfterTwoFourEightUpToSixtyFourSeconds) {
    for (AdFormat format : {AdFormat::Interstitial, AdFormat::Rewarded}) {
        SCOPED_TRACE(engine::AdFormatName(format));
        engine::SimulatedAdSettings settings = SimulatedAdsFixture::Quick();
        // Loads end without a delay of their own, so the gaps between load starts measure the
        // retry wait alone.
        settings.loadSeconds = 0;
        SimulatedAdsFixture f(settings);
        for (int i = 0; i < 7; ++i) f.mediation->Supply().ScriptLoad(format, false);
        f.mediation->Supply().ScriptLoad(format, true);  // the eighth load fills
        f.mediation->Supply().ScriptLoad(format, false); // and after a showing, one fails again
        std::vector<double> starts;
        // Adds one time stamp for each load started since the last call. It is polled between
        // frames, so a stamp can be off by about a frame, which the tolerance of 1.5 frames below
        // allows for.
        auto record = [&] {
            while (static_cast<int>(starts.size()) < f.mediation->Supply().LoadsStarted(format))
                starts.push_back(engine::NanosToSeconds(f.host.RealNow()));
        };
        // The seven waits add up to 2 + 4 + 8 + 16 + 32 + 64 + 64 = 190 s, well inside the limit
        // of 300 s at 60 frames a second.
        f.host.StepUntil(
            [&] {
                record();
                return starts.size() == 8;
            },
            60 * 300);
        ASSERT_EQ(starts.size(), 8u);
        std::vector<double> gaps;
        for (size_t i = 1; i < starts.size(); ++i) gaps.push_back(starts[i] - starts[i - 1]);
        // The sixth failure gives 2^6 = 64; the seventh would give 128 but is capped at 64.
        const double expected[] = {2, 4, 8, 16, 32, 64, 64};
        for (size_t i = 0; i < gaps.size(); ++i) EXPECT_NEAR(gaps[i], expected[i], 1.5 / 60) << "gap " << i;

        // Shown, hidden, reloaded, failed once: the wait is 2 s again.
        f.host.Step(2);
        if (format == AdFormat::Interstitial)
            f.ads->ShowInterstitial(nullptr);
        else
            f.ads->ShowRewardedVideo(nullptr, nullptr);
        ASSERT_TRUE(f.WaitUntilNoAdOnScreen());
        // The hide started the ninth load, which is scripted to fail; its start is the base for
        // the last gap.
        record();
        ASSERT_EQ(starts.size(), 9u);
        f.host.StepUntil(
            [&] {
                record();
                return starts.size() == 10;
            },
            60 * 10);
        ASSERT_EQ(starts.size(), 10u);
        // If the fill had not reset the failure count, this would be the eighth failure in a row
        // and the wait would be 64 s.
        EXPECT_NEAR(starts[9] - starts[8], 2.0, 1.5 / 60);
    }
}

TEST(MediationAdsTest, NoReloadIsScheduledOnceTheFacadeIsGone) {
    engine::SimulatedAdSettings settings = SimulatedAdsFixture::Quick();
    settings.fillRate = 0;
    SimulatedAdsFixture f(settings);
    // Stops before the first retry is due, 2 s after the failure, so a reload is still pending
    // when the facade is destroyed.
    f.host.Step(50); // up, and the first loads have failed
    const int loads = f.mediation->Supply().LoadsStarted(AdFormat::Interstitial);
    ASSERT_EQ(loads, 1);
    engine::Destroy(f.ads->GetGameObject());
    // Ten seconds would cover the retries after 2 s and 4 s, so a reload that outlived the facade
    // would raise the counts above 1.
    f.host.Step(60 * 10);
    EXPECT_EQ(f.mediation->Supply().LoadsStarted(AdFormat::Interstitial), loads);
    EXPECT_EQ(f.mediation->Supply().LoadsStarted(AdFormat::Rewarded), 1);
}

TEST(MediationAdsTest, ADisplayFailureReloadsAtOnceWithoutCallbacks) {
    SimulatedAdsFixture f;
    ASSERT_TRUE(f.WaitForAds());
    f.mediation->Supply().ScriptShow(AdFormat::Interstitial, {true, std::nullopt});
    int finished = 0;
    f.ads->ShowInterstitial([&] { ++finished; });
    f.host.Step(2);
    // The start-up load plus one reload within two frames: a failed display does not go through
    // the 2 s wait that follows a failed load.
    EXPECT_EQ(f.mediation->Supply().LoadsStarted(AdFormat::Interstitial), 2);
    EXPECT_EQ(finished, 0);
    EXPECT_TRUE(AppOpenAdManager::ResumeFromAds()) << "until the next hide of either kind";
}

} // namespace
} // namespace game
