// How often ads come, as the desktop game meets them: the game from its first scene, both
// simulated ad networks installed, the settings a deployment writes. App-open ads: none before
// the first level has been played; one at the end of a later start-up and one per return to
// the game, whichever network serves it; the card says what it is; test mode does not stop
// them, only mediation off skips the start-up's. Interstitials: none
// within the mediation network's cap after a full-screen ad, and the popup that asked goes on
// as when none is ready.
#include "game/ads/AdOverlay.h"
#include "game/common/FixedWallClock.h"
#include "game/common/GlobalData.h"
#include "game/progress/DataManager.h"
#include "game/scenes/GameScenes.h"

#include "engine/ads/SimulatedAdNetwork.h"
#include "engine/ads/SimulatedMediationSdk.h"
#include "engine/assets/Settings.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/HeadlessHost.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Text.h"
#include "support/UiTest.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <string>

namespace game {
namespace {

constexpr int kSecond = 60; // frames

struct GameWithAds {
    FixedWallClock clock{DateTime::UnixEpochTicks + 20'000 * DateTime::TicksPerDay};
    engine::ServiceScope<WallClock> clockScope{clock};
    engine::Settings deployment;
    engine::ServiceScope<engine::Settings> settingsScope{deployment};
    engine::HeadlessHost host;

    // The game from its first scene, as a new installation or a returning player starts it,
    // with these keys in its settings file.
    GameWithAds(bool tutorialPlayed, const nlohmann::json& settings) {
        for (const auto& [key, value] : settings.items()) deployment.Set(key, value);
        engine::SimulatedAdSettings ads; // the desktop game's: loads in 1 s, app-open ads of 4 s
        host.GetEngine().SetMediationSdk(std::make_unique<engine::SimulatedMediationSdk>(ads, host.GetEngine().Ads()));
        host.GetEngine().SetAdNetworkSdk(std::make_unique<engine::SimulatedAdNetwork>(ads, host.GetEngine().Ads()));
        DataManager::SetTutorial(tutorialPlayed);
        engine::Store().SetString("rainbowTime", std::to_string(clock.UnixSeconds()));
        GameScenes::Register(host.GetEngine());
        host.GetEngine().Scenes().LoadSceneNow(GameScenes::FirstScene());
        host.Step();
    }
    int AppOpenAdsShown() { return host.GetEngine().Ads().PresentedCount(engine::AdFormat::AppOpen); }
    int InterstitialsShown() { return host.GetEngine().Ads().PresentedCount(engine::AdFormat::Interstitial); }
    bool AdOnScreen() { return host.GetEngine().Ads().IsShowing(); }
    bool Tap(const std::string& button) {
        const bool tapped = ::test::UiTest::ClickButton(host, button);
        host.Step();
        return tapped;
    }
    // Until no ad is on screen and what it held up behind it (a popup's hide) has run.
    bool WaitForNoAd() {
        const bool gone = host.StepUntil([this] { return !AdOnScreen(); }, 30 * kSecond);
        host.Step(kSecond);
        return gone && !AdOnScreen();
    }
    // The player leaves the game for another app and comes back.
    void LeaveAndReturn() {
        host.GetEngine().SetApplicationPaused(true);
        host.Step();
        host.GetEngine().SetApplicationPaused(false);
        host.Step();
    }
};

TEST(AdPacingSceneTest, ANewInstallationSeesNoAppOpenAdBeforeItsFirstLevelIsPlayed) {
    for (bool directSupport : {false, true}) {
        SCOPED_TRACE(directSupport ? "direct network on" : "mediation only");
        GameWithAds game(false, {{"directSupport", directSupport}});
        ASSERT_TRUE(game.host.StepUntil([] { return GlobalData::Instance().IsInit(); }, 11 * kSecond));
        EXPECT_LE(game.host.FramesRun(), 3 * kSecond + 10) << "no wait for an ad that will not be shown";
        game.host.Step(5 * kSecond);
        ASSERT_EQ(game.host.GetEngine().Scenes().ActiveSceneName(), "Gameplay") << "into the tutorial";
        game.LeaveAndReturn(); // during the tutorial: still the first level
        game.host.Step(5 * kSecond);
        EXPECT_EQ(game.AppOpenAdsShown(), 0);
    }
}

TEST(AdPacingSceneTest, OneAppOpenAdAtTheStartAndOnePerReturnWhicheverNetworkServesIt) {
    for (bool directSupport : {false, true}) {
        SCOPED_TRACE(directSupport ? "direct network on" : "mediation only");
        GameWithAds game(true, {{"directSupport", directSupport}});
        ASSERT_TRUE(game.host.StepUntil([&] { return game.AdOnScreen(); }, 11 * kSecond)) << "the start-up's ad";
        AdOverlay& overlay = *game.host.GetScene().FindObjectOfType<AdOverlay>();
        game.host.Step();
        EXPECT_EQ(overlay.kind->GetText(), "Advertisement") << "an ad, not a greeting";
        ASSERT_TRUE(game.host.StepUntil([&] { return !game.AdOnScreen(); }, 10 * kSecond));
        game.host.Step(30 * kSecond);
        EXPECT_EQ(game.AppOpenAdsShown(), 1) << "the ad's own close is no return to the game";

        game.LeaveAndReturn();
        game.host.Step(40 * kSecond);
        EXPECT_EQ(game.AppOpenAdsShown(), 2);
        EXPECT_FALSE(game.AdOnScreen());
        EXPECT_TRUE(::test::UiTest::ClickButton(game.host, "PlayButton")) << "a tap reaches the menu";
    }
}

// The daily reward popup's close asks for an interstitial; whichever network serves it, the
// return to the game its close makes is the game's own: no app-open ad follows.
TEST(AdPacingSceneTest, NoAppOpenAdFollowsTheGamesOwnInterstitialOnEitherNetwork) {
    for (bool directSupport : {false, true}) {
        SCOPED_TRACE(directSupport ? "direct network on" : "mediation only");
        GameWithAds game(true, {{"directSupport", directSupport}});
        ASSERT_TRUE(game.host.StepUntil([&] { return GlobalData::Instance().IsInit(); }, 11 * kSecond));
        ASSERT_TRUE(game.WaitForNoAd() && game.WaitForNoAd()) << "past the start-up's app-open ad";
        game.host.Step(70 * kSecond); // past the interstitial cap of that ad's network, if any
        const int appOpenBefore = game.AppOpenAdsShown();
        ASSERT_TRUE(game.Tap("DailyRewardButton"));
        game.host.Step(kSecond);
        ASSERT_TRUE(game.Tap("CloseButton"));
        game.host.Step(kSecond);
        EXPECT_EQ(game.InterstitialsShown(), 1);
        ASSERT_TRUE(game.WaitForNoAd());
        game.host.Step(10 * kSecond);
        EXPECT_EQ(game.AppOpenAdsShown(), appOpenBefore);
    }
}

// Test mode keeps the mediation network's ads away (no banner, interstitial or rewarded ad), not
// the app-open ads, which the facade still asks for while mediation is on; with mediation off
// the start-up shows none.
TEST(AdPacingSceneTest, TestModeLeavesTheAppOpenAdsAndOnlyMediationOffSkipsTheStartUpsOne) {
    struct Case {
        const char* settings;
        int appOpenAds;
    };
    for (const Case& c : {Case{R"({"isTestAds": true})", 1}, Case{R"({"mediationSupport": false})", 0}}) {
        SCOPED_TRACE(c.settings);
        GameWithAds game(true, nlohmann::json::parse(c.settings));
        ASSERT_TRUE(game.host.StepUntil([&] { return GlobalData::Instance().IsInit(); }, 11 * kSecond));
        game.host.Step(10 * kSecond);
        EXPECT_EQ(game.AppOpenAdsShown(), c.appOpenAds);
        EXPECT_FALSE(game.host.GetEngine().Ads().IsBannerShown());
        ASSERT_TRUE(game.Tap("FreeCoinButton"));
        EXPECT_FALSE(game.AdOnScreen()) << "no rewarded video";
    }
}

// The daily reward popup asks for an interstitial each time it closes; the network caps them
// at one per minute after any of its full-screen ads, a rewarded video included.
TEST(AdPacingSceneTest, InterstitialsInsideTheNetworksCapAreNotReadyAndThePopupClosesAsWithoutAd) {
    GameWithAds game(true, nlohmann::json::object());
    ASSERT_TRUE(game.host.StepUntil([&] { return GlobalData::Instance().IsInit(); }, 11 * kSecond));
    ASSERT_TRUE(game.WaitForNoAd() && game.WaitForNoAd()) << "past the start-up's app-open ad";
    auto openAndCloseDaily = [&] {
        EXPECT_TRUE(game.Tap("DailyRewardButton"));
        game.host.Step(kSecond);
        EXPECT_TRUE(game.Tap("CloseButton"));
        game.host.Step(kSecond);
    };
    openAndCloseDaily();
    EXPECT_EQ(game.InterstitialsShown(), 1) << "the first one comes";
    ASSERT_TRUE(game.WaitForNoAd());
    openAndCloseDaily();
    EXPECT_EQ(game.InterstitialsShown(), 1) << "the second, seconds later, is capped";
    EXPECT_FALSE(game.AdOnScreen());
    EXPECT_TRUE(::test::UiTest::ClickButton(game.host, "PlayButton")) << "the popup closed: the menu takes taps";
    game.host.Step(kSecond);
    ASSERT_TRUE(game.Tap("SongsBackButton"));

    game.host.Step(60 * kSecond);
    openAndCloseDaily();
    EXPECT_EQ(game.InterstitialsShown(), 2) << "a minute later one comes again";
    ASSERT_TRUE(game.WaitForNoAd());

    game.host.Step(60 * kSecond);
    ASSERT_TRUE(game.Tap("FreeCoinButton")); // a rewarded video, watched to its end
    ASSERT_TRUE(game.AdOnScreen());
    ASSERT_TRUE(game.WaitForNoAd());
    openAndCloseDaily();
    EXPECT_EQ(game.InterstitialsShown(), 2) << "a rewarded video starts the cap too";
}

} // namespace
} // namespace game
