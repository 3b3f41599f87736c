/*
 * Taps the free-diamond button on a menu and checks how much each outcome of the rewarded video
 * adds to a starting balance of 500. The fixture registers a scene builder, loads that scene and
 * keeps a pointer to the test ad adapter behind the facade. A test sets whether a video is ready,
 * taps, ends the video through the adapter and reads the balance. Payment hangs on the reported
 * reward, not on the tap or on the video being shown.
 */
#include "game/progress/FreeCoin.h"

#include "support/game/TestAds.h"

#include "game/ads/AdsManager.h"
#include "game/common/Strings.h"
#include "game/progress/DataManager.h"

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/HeadlessHost.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "support/UiTest.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace game {
namespace {

using test::TestAds;

// A menu with the ad facade (optional) and the free-diamond button on a canvas.
struct FreeDiamonds {
    engine::HeadlessHost host;
    // Not owned: the facade in the scene holds the adapter. It stays null when the fixture is
    // built without a facade, so only tests with one may use it.
    TestAds* ads = nullptr;

    explicit FreeDiamonds(bool withFacade) {
        DataManager::SetDiamond(500);
        // The builder captures this, so the fixture must stay where it was built for as long as
        // the scene can be loaded.
        host.GetEngine().Scenes().Register("Menu", [this, withFacade](engine::Scene& scene) {
            if (withFacade) {
                AdsManager& facade = scene.CreateObject("Ads").AddComponent<AdsManager>();
                facade.mediationSupport = true;
                auto adapter = std::make_unique<TestAds>();
                // Taken before the move below, which leaves adapter empty.
                ads = adapter.get();
                facade._mediation = std::move(adapter);
            }
            engine::Canvas& canvas = scene.CreateObject("Canvas").AddComponent<engine::Canvas>();
            engine::GameObject& button = scene.CreateObject("FreeCoin", &canvas.GetTransform());
            button.AddComponent<engine::RectTransform>().SetSizeDelta({300, 120});
            button.AddComponent<engine::Button>();
            button.AddComponent<FreeCoin>();
        });
        host.GetEngine().Scenes().LoadSceneNow("Menu");
        host.Step();
    }

    bool Tap() { return ::test::UiTest::ClickButton(host, "FreeCoin"); }
};

TEST(FreeCoinTest, OnlyAVideoWatchedToTheEndPaysAndItPaysOnce) {
    enum class End { Watched, ClosedEarly, NeverDisplayed, ReportedTwice, NotReady };
    struct Case {
        const char* name;
        End end;
        int32_t paid;
    };
    const Case cases[] = {
        {"watched to the end", End::Watched, 100},     {"closed early", End::ClosedEarly, 0},
        {"failed to display", End::NeverDisplayed, 0}, {"reward reported twice", End::ReportedTwice, 100},
        {"no video ready", End::NotReady, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FreeDiamonds f(true);
        // With no video ready the tap itself still succeeds, but no show may be requested.
        f.ads->rewardedReady = c.end != End::NotReady;
        ASSERT_TRUE(f.Tap());
        EXPECT_EQ(f.ads->rewardedShows, c.end == End::NotReady ? 0 : 1);
        EXPECT_EQ(DataManager::Diamond(), 500) << "nothing is paid while the video shows";
        switch (c.end) {
        case End::Watched: f.ads->Close(true); break;
        case End::ClosedEarly: f.ads->Close(false); break;
        case End::ReportedTwice: f.ads->RewardTwice(); break;
        case End::NeverDisplayed:
        case End::NotReady: break;
        }
        // Two more frames give a late or repeated payment time to show up in the balance.
        f.host.Step(2);
        EXPECT_EQ(DataManager::Diamond(), 500 + c.paid);
    }
}

TEST(FreeCoinTest, EveryTapIsItsOwnRequest) {
    FreeDiamonds f(true);
    f.ads->rewardedReady = true;
    // The balance goes 600, then 700. The guard that stops one video from paying twice must not
    // also block the next tap.
    for (int watched = 1; watched <= 2; ++watched) {
        ASSERT_TRUE(f.Tap());
        f.ads->Close(true);
        EXPECT_EQ(DataManager::Diamond(), 500 + 100 * watched);
    }
}

TEST(FreeCoinTest, WithoutAnAdFacadeATapPaysNothingAndSaysNoVideoIsReady) {
    FreeDiamonds f(false);
    // Makes sure no facade from an earlier test is still registered, which would turn this into a
    // different case.
    ASSERT_EQ(AdsManager::Instance(), nullptr);
    engine::LogCapture log;
    ASSERT_TRUE(f.Tap());
    EXPECT_TRUE(
        log.Contains(engine::LogLevel::Info, std::string("notice: ") + std::string(Strings::Get("toast.noVideo"))));
    EXPECT_EQ(DataManager::Diamond(), 500);
}

} // namespace
} // namespace game
