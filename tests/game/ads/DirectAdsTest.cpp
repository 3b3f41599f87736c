// The direct adapter over the simulated ad network, placed in the facade by the settings.
#include "game/ads/DirectAds.h"

#include "SimulatedAdsFixture.h"

#include <gtest/gtest.h>

namespace game {
namespace {

using engine::AdFormat;

// Turns the direct adapter on and mediation off, so every ad in these tests comes from the direct
// one. The facade reads the settings when the fixture starts it, so they must be passed to the
// constructor.
engine::Settings DirectOnly() {
    engine::Settings deployment;
    deployment.Set("directSupport", true);
    deployment.Set("mediationSupport", false);
    return deployment;
}

TEST(DirectAdsTest, OnlyTheSettingsPutItInTheFacade) {
    {
        // The inner block ends this fixture before the next one starts, so two engines do not
        // exist side by side.
        SimulatedAdsFixture plain;
        EXPECT_EQ(plain.ads->_direct, nullptr) << "not by default";
    }
    SimulatedAdsFixture direct(SimulatedAdsFixture::Quick(), DirectOnly());
    EXPECT_NE(dynamic_cast<DirectAds*>(direct.ads->_direct.get()), nullptr);
    EXPECT_TRUE(direct.network->PausesOnBackground());
}

TEST(DirectAdsTest, AfterItsOwnInterstitialOneAppOpenAdIsSkipped) {
    SimulatedAdsFixture f(SimulatedAdsFixture::Quick(), DirectOnly());
    auto& direct = static_cast<DirectAds&>(*f.ads->_direct);
    // The app-open ad must be loaded too; otherwise the count of 0 below would hold simply because
    // there was nothing to show.
    ASSERT_TRUE(f.host.StepUntil([&] { return direct.IsInterstitialReady() && direct.HasOpenAd(); }, 120));
    int finished = 0;
    f.ads->ShowInterstitial([&] { ++finished; });
    ASSERT_TRUE(f.WaitUntilNoAdOnScreen());
    EXPECT_EQ(finished, 1);
    // Its close resumed the app (the facade asks on resume): that first request was skipped.
    EXPECT_EQ(f.Screen().PresentedCount(AdFormat::AppOpen), 0);
    direct.ShowOpenAdIfAvailable();
    f.host.Step();
    EXPECT_EQ(f.Screen().PresentedCount(AdFormat::AppOpen), 1) << "the second one shows";
}

TEST(DirectAdsTest, ARewardedViewingPaysOnceAndAnEarlyCloseNever) {
    struct Case {
        const char* name;
        std::optional<double> closeAfter;
        int paid;
    };
    for (const Case& c : {Case{"watched", std::nullopt, 1}, Case{"closed at 1 s", 1.0, 0}}) {
        SCOPED_TRACE(c.name);
        SimulatedAdsFixture f(SimulatedAdsFixture::Quick(), DirectOnly());
        auto& direct = static_cast<DirectAds&>(*f.ads->_direct);
        ASSERT_TRUE(f.host.StepUntil([&] { return direct.IsRewardedReady(); }, 120));
        // The first value says whether the display fails, the second after how many seconds the
        // viewer closes the ad; nullopt means it is watched to the end.
        f.network->Supply().ScriptShow(AdFormat::Rewarded, {false, c.closeAfter});
        int paid = 0;
        int failed = 0;
        f.ads->ShowRewardedVideo([&] { ++paid; }, [&] { ++failed; });
        ASSERT_TRUE(f.WaitUntilNoAdOnScreen());
        ASSERT_TRUE(f.host.StepUntil([&] { return direct.IsRewardedReady(); }, 120)) << "reloaded";
        // The second viewing closes early and has no callbacks of its own, so it must not run one
        // left over from the first: paid stays 1 in the watched case and 0 in the other.
        f.network->Supply().ScriptShow(AdFormat::Rewarded, {false, 1.0});
        direct.ShowRewardedVideo("coins", 1); // a later viewing without a request of its own
        ASSERT_TRUE(f.WaitUntilNoAdOnScreen());
        EXPECT_EQ(paid, c.paid);
        EXPECT_EQ(failed, 0) << "this network never reports a failed viewing";
    }
}

} // namespace
} // namespace game
