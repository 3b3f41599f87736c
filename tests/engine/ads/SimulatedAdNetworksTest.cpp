// The simulated ad networks: load latency on real time, fill and failure by settings or by
// script, one ready ad per unit, and the events a viewing raises.
#include "engine/ads/SimulatedAdNetwork.h"
#include "engine/ads/SimulatedMediationSdk.h"

#include "engine/assets/Settings.h"
#include "engine/platform/HeadlessHost.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

struct Fixture {
    HeadlessHost host;
    // Plain pointers for the tests to call; the engine takes over ownership of both objects in the
    // constructor.
    SimulatedMediationSdk* mediation = nullptr;
    SimulatedAdNetwork* network = nullptr;
    std::vector<std::string> events;

    explicit Fixture(SimulatedAdSettings settings = {}) {
        // Both networks get the engine's one ad screen, so the tests can follow either network's
        // ads through Ads().
        auto m = std::make_unique<SimulatedMediationSdk>(settings, host.GetEngine().Ads());
        auto n = std::make_unique<SimulatedAdNetwork>(settings, host.GetEngine().Ads());
        // Taken before the moves below, which leave m and n empty.
        mediation = m.get();
        network = n.get();
        host.GetEngine().SetMediationSdk(std::move(m));
        host.GetEngine().SetAdNetworkSdk(std::move(n));
        // Makes a listener that records a fixed name. Only the pointer is captured, which is
        // enough because the names passed are string literals.
        auto note = [this](const char* name) { return [this, name] { events.push_back(name); }; };
        mediation->OnRewardedAdLoadedEvent.AddListener(note("loaded"));
        mediation->OnRewardedAdLoadFailedEvent.AddListener(
            [this](const std::string& e) { events.push_back("failed: " + e); });
        mediation->OnRewardedAdDisplayedEvent.AddListener(note("displayed"));
        mediation->OnRewardedAdDisplayFailedEvent.AddListener(
            [this](const std::string& e) { events.push_back("display failed: " + e); });
        // The reward's own arguments are dropped; the tests look only at whether it came and where
        // it stands among the events.
        mediation->OnRewardedAdReceivedRewardEvent.AddListener(
            [this](const std::string&, int) { events.push_back("reward"); });
        mediation->OnRewardedAdHiddenEvent.AddListener(note("hidden"));
    }
};

TEST(SimulatedAdNetworksTest, ALoadFillsAfterItsLatencyAndOneAdPerUnitIsKept) {
    SimulatedAdSettings settings;
    settings.loadSeconds = 0.5;
    Fixture f(settings);
    f.mediation->LoadRewardedAd("unit");
    f.mediation->LoadRewardedAd("unit");
    // A latency of 0.5 s is 30 frames, so after 29 the ad must still be missing and the next frame
    // brings it.
    f.host.Step(29);
    EXPECT_FALSE(f.mediation->IsRewardedAdReady("unit"));
    f.host.Step();
    EXPECT_TRUE(f.mediation->IsRewardedAdReady("unit"));
    EXPECT_FALSE(f.mediation->IsRewardedAdReady("other"));
    EXPECT_EQ(f.events, (std::vector<std::string>{"loaded"})) << "a second load of a loading unit is ignored";
    // Counts loads rather than events, so a second load that had started silently would show up
    // here.
    EXPECT_EQ(f.mediation->Supply().LoadsStarted(AdFormat::Rewarded), 1);
}

TEST(SimulatedAdNetworksTest, ScriptsWinOverTheSettingsInOrder) {
    Fixture f;
    // Scripts a single outcome. The first load uses it up and fails, and the second falls back on
    // the settings, which fill.
    f.mediation->Supply().ScriptLoad(AdFormat::Rewarded, false);
    f.mediation->LoadRewardedAd("unit");
    // Longer than the default load latency, so the first load has ended before the same unit is
    // asked for again; a load of a unit still loading would be ignored.
    f.host.StepSeconds(1.1);
    f.mediation->LoadRewardedAd("unit");
    f.host.StepSeconds(1.1);
    EXPECT_EQ(f.events, (std::vector<std::string>{"failed: No fill", "loaded"}));
}

TEST(SimulatedAdNetworksTest, RatesOfZeroAndOneAreExact) {
    SimulatedAdSettings settings;
    settings.fillRate = 0;
    Fixture none(settings);
    // Several tries, because a rate that was only close to zero could pass a single one. Each load
    // fails before the next begins, so none is ignored.
    for (int i = 0; i < 5; ++i) {
        none.mediation->LoadRewardedAd("unit");
        none.host.StepSeconds(1.1);
    }
    EXPECT_EQ(std::count(none.events.begin(), none.events.end(), "failed: No fill"), 5);

    // Fixture takes its settings by value, so changing them here does not reach the one already
    // built.
    settings.fillRate = 1;
    settings.displayFailureRate = 1;
    Fixture failing(settings);
    failing.mediation->LoadRewardedAd("unit");
    failing.host.StepSeconds(1.1);
    // The load itself succeeds with a fill rate of 1, so the failure can only come from displaying
    // the ad.
    failing.mediation->ShowRewardedAd("unit");
    failing.host.Step();
    EXPECT_EQ(failing.events.back(), "display failed: Display failed");
    EXPECT_FALSE(failing.host.GetEngine().Ads().IsShowing());
    EXPECT_FALSE(failing.mediation->IsRewardedAdReady("unit")) << "the ad is used up";
}

TEST(SimulatedAdNetworksTest, TheRewardComesOnlyForAWatchedAdAndBeforeItHides) {
    struct Case {
        const char* name;
        std::optional<double> closeAfter;
        bool rewardOnCompletion;
        std::vector<std::string> events;
    };
    // The whole event list is compared, so a case also fails on an extra event or a wrong order.
    // The last case watches the ad to its end and still expects no reward.
    const std::vector<Case> cases = {
        {"watched", std::nullopt, true, {"loaded", "displayed", "reward", "hidden"}},
        {"closed at 2 s", 2.0, true, {"loaded", "displayed", "hidden"}},
        {"network pays nothing", std::nullopt, false, {"loaded", "displayed", "hidden"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SimulatedAdSettings settings;
        settings.rewardOnCompletion = c.rewardOnCompletion;
        Fixture f(settings);
        // Lets the ad display and sets when the viewer closes it; without a time it plays to its
        // end.
        f.mediation->Supply().ScriptShow(AdFormat::Rewarded, {false, c.closeAfter});
        f.mediation->LoadRewardedAd("unit");
        f.host.StepSeconds(1.1);
        f.mediation->ShowRewardedAd("unit");
        // Up to 20 seconds of frames, so an ad that never ends fails the case instead of hanging
        // it.
        ASSERT_TRUE(f.host.StepUntil([&] { return !f.host.GetEngine().Ads().IsShowing(); }, 60 * 20));
        EXPECT_EQ(f.events, c.events);
    }
}

TEST(SimulatedAdNetworksTest, AppOpenLoadsGiveAnAdOrAnErrorAndShowOnTheScreen) {
    Fixture f;
    // One scripted failure, which goes to the first request. So tier-1 gets the error and tier-2
    // an ad.
    f.network->Supply().ScriptLoad(AdFormat::AppOpen, false);
    std::vector<std::string> results;
    std::shared_ptr<AppOpenAd> kept;
    // Called once per load, with either an ad or a null pointer and an error. The shared pointer
    // is stored outside so that the ad is still there to show after the callback returns.
    auto keep = [&](std::shared_ptr<AppOpenAd> ad, const std::string& error) {
        results.push_back(ad ? ad->ToString() : "error: " + error);
        if (ad) kept = ad;
    };
    f.network->LoadAppOpenAd("tier-1", keep);
    f.network->LoadAppOpenAd("tier-2", keep);
    f.host.StepSeconds(1.1);
    // The ad is #1 although it was the second request: the failed load took no number.
    EXPECT_EQ(results, (std::vector<std::string>{"error: No fill", "AppOpenAd #1 (tier-2)"}));
    ASSERT_TRUE(kept);
    std::vector<std::string> events;
    // Added before Show, so that the presented event cannot be missed.
    kept->OnAdDidPresentFullScreenContent.AddListener([&] { events.push_back("presented"); });
    kept->OnAdDidDismissFullScreenContent.AddListener([&] { events.push_back("dismissed"); });
    kept->Show();
    f.host.StepUntil([&] { return !f.host.GetEngine().Ads().IsShowing(); }, 60 * 10);
    EXPECT_EQ(events, (std::vector<std::string>{"presented", "dismissed"}));
    EXPECT_EQ(f.host.GetEngine().Ads().PresentedCount(AdFormat::AppOpen), 1);
}

// After a full-screen ad of the mediation network leaves the screen, a loaded interstitial reads
// as not ready (and does not show) until the cap has passed; a cap of 0 lets it through at once.
TEST(SimulatedAdNetworksTest, TheMediationNetworkCapsInterstitialsAfterItsFullScreenAds) {
    struct Case {
        const char* name;
        AdFormat first;
        double cap;
        double waitSeconds; // after the first ad left the screen
        bool ready;
    };
    // The waits of 59 and 61 s lie on either side of the 60 s cap. Without a cap 1.5 s is still
    // needed, because the next interstitial has to load first.
    const Case cases[] = {
        {"an interstitial, 59 s on", AdFormat::Interstitial, 60, 59, false},
        {"an interstitial, 61 s on", AdFormat::Interstitial, 60, 61, true},
        {"a rewarded video, 30 s on", AdFormat::Rewarded, 60, 30, false},
        {"a rewarded video, 61 s on", AdFormat::Rewarded, 60, 61, true},
        {"no cap", AdFormat::Interstitial, 0, 1.5, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SimulatedAdSettings settings;
        settings.interstitialCapSeconds = c.cap;
        // Both formats last 2 s, well within the 5 s allowed below for the ad to leave the screen.
        settings.interstitialSeconds = settings.rewardedSeconds = 2;
        Fixture f(settings);
        f.mediation->LoadInterstitial("inter");
        f.mediation->LoadRewardedAd("rewarded");
        f.host.StepSeconds(1.1);
        ASSERT_TRUE(f.mediation->IsInterstitialReady("inter")) << "no ad has been shown yet";
        if (c.first == AdFormat::Interstitial)
            f.mediation->ShowInterstitial("inter");
        else
            f.mediation->ShowRewardedAd("rewarded");
        // Waits for the ad to appear before waiting for it to go, so that a show that never
        // happened cannot pass for one that ended.
        ASSERT_TRUE(f.host.StepUntil([&] { return f.host.GetEngine().Ads().IsShowing(); }, 2));
        ASSERT_TRUE(f.host.StepUntil([&] { return !f.host.GetEngine().Ads().IsShowing(); }, 60 * 5));
        // An interstitial shown first has been used up, so another is needed. It loads during the
        // wait, which means that a "not ready" afterwards comes from the cap and not from a
        // missing ad.
        f.mediation->LoadInterstitial("inter");
        f.host.StepSeconds(c.waitSeconds);
        EXPECT_EQ(f.mediation->IsInterstitialReady("inter"), c.ready);
        // The first ad may itself have been an interstitial, so only the difference from this
        // count matters.
        const int shownBefore = f.host.GetEngine().Ads().PresentedCount(AdFormat::Interstitial);
        // Called even when the ad reads as not ready, to check that the cap also stops a caller
        // who does not ask first.
        f.mediation->ShowInterstitial("inter");
        f.host.Step(2);
        EXPECT_EQ(f.host.GetEngine().Ads().PresentedCount(AdFormat::Interstitial) - shownBefore, c.ready ? 1 : 0);
    }
}

TEST(SimulatedAdNetworksTest, SettingsFileKeysTuneTheNetworks) {
    Settings settings;
    settings.Set("adsFillRate", 0.25);
    // Given as a whole number, as is the cap below, and read back into a double field.
    settings.Set("adsLoadSeconds", 3);
    settings.Set("adsRewardOnCompletion", false);
    settings.Set("adsRewardedSeconds", "long"); // wrong type: the default stays
    settings.Set("adsInterstitialCapSeconds", 90);
    SimulatedAdSettings read = SimulatedAdSettings::FromSettings(settings);
    EXPECT_DOUBLE_EQ(read.interstitialCapSeconds, 90);
    EXPECT_DOUBLE_EQ(SimulatedAdSettings{}.interstitialCapSeconds, 60) << "a minute unless set";
    EXPECT_DOUBLE_EQ(read.fillRate, 0.25);
    EXPECT_DOUBLE_EQ(read.loadSeconds, 3);
    EXPECT_FALSE(read.rewardOnCompletion);
    // Compared with a default-constructed value, so the test keeps holding if that default
    // changes.
    EXPECT_DOUBLE_EQ(read.rewardedSeconds, SimulatedAdSettings{}.rewardedSeconds);
}

} // namespace
} // namespace engine
