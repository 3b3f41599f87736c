// Every reward the menu pays for a rewarded ad, over the simulated ad networks as the game
// installs them, pressed through the real buttons: a reward is paid exactly once and only for an
// ad watched to its end; never when it is closed early, fails to show or is not ready; a second
// press while the ad runs asks for no second ad; a reward whose popup is gone is dropped.
#include "game/ads/AdOverlay.h"
#include "game/ads/AppOpenAdManager.h"
#include "game/catalogue/LevelManager.h"
#include "game/common/FixedWallClock.h"
#include "game/common/GlobalData.h"
#include "game/common/Strings.h"
#include "game/common/Toast.h"
#include "game/menu/StartRequest.h"
#include "game/progress/DataManager.h"
#include "game/progress/LuckyPopup.h"
#include "game/scenes/GameScenes.h"

#include "engine/ads/AdScreen.h"
#include "engine/ads/SimulatedAdNetwork.h"
#include "engine/ads/SimulatedMediationSdk.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/HeadlessHost.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "support/UiTest.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace game {
namespace {

constexpr int kSecond = 60; // frames

enum class Viewing { Watched, ClosedEarly, FailsToShow, NotReady, PressedTwice };

const char* Name(Viewing v) {
    switch (v) {
    case Viewing::Watched: return "watched to the end";
    case Viewing::ClosedEarly: return "closed early";
    case Viewing::FailsToShow: return "fails to show";
    case Viewing::NotReady: return "not ready";
    case Viewing::PressedTwice: return "pressed twice";
    }
    return "";
}

// The menu after a level (no loading screen, no app-open ad), ads from the simulated networks.
struct AdMenu {
    FixedWallClock clock{DateTime::UnixEpochTicks + 20'000 * DateTime::TicksPerDay};
    engine::ServiceScope<WallClock> clockScope{clock};
    engine::HeadlessHost host;
    engine::SimulatedMediationSdk* mediation = nullptr;

    AdMenu(bool fill, bool rainbowDue) {
        engine::SimulatedAdSettings ads;
        ads.loadSeconds = 0.5;
        ads.rewardedSeconds = 3;
        ads.interstitialSeconds = 2;
        ads.fillRate = fill ? 1 : 0;
        auto m = std::make_unique<engine::SimulatedMediationSdk>(ads, host.GetEngine().Ads());
        mediation = m.get();
        host.GetEngine().SetMediationSdk(std::move(m));
        host.GetEngine().SetAdNetworkSdk(std::make_unique<engine::SimulatedAdNetwork>(ads, host.GetEngine().Ads()));
        DataManager::SetTutorial(true);
        DataManager::SetDiamond(0);
        if (!rainbowDue) engine::Store().SetString("rainbowTime", std::to_string(clock.UnixSeconds()));
        // The free spin is two hours away, so a spin can only come from an ad.
        DataManager::SetWheelTime(clock.Now().AddSeconds(2 * 3600));
        GlobalData::Instance().SetIsInit(true);
        GameScenes::Register(host.GetEngine());
        host.GetEngine().Scenes().LoadSceneNow("Menu");
        host.Step(2 * kSecond); // the rainbow offer, when due, opens after a second
    }
    bool Tap(const std::string& button) {
        const bool tapped = ::test::UiTest::ClickButton(host, button);
        host.Step();
        return tapped;
    }
    bool AdOnScreen() { return host.GetEngine().Ads().IsShowing(); }
};

struct Reward {
    const char* name;
    bool rainbowDue;
    const char* open;                 // the menu button that opens its popup, or none
    const char* button;               // the button that asks for the ad
    std::function<int64_t()> measure; // what the reward raises
};

TEST(RewardPathsTest, EachMenuRewardIsPaidOnceAndOnlyForAWatchedAd) {
    const Reward rewards[] = {
        {"free diamonds", false, nullptr, "FreeCoinButton", [] { return int64_t{DataManager::Diamond()}; }},
        {"a wheel spin", false, "LuckyWheelButton", "AdSpinButton", [] { return int64_t{DataManager::Diamond()}; }},
        {"the rainbow song", true, nullptr, "WatchButton",
         [] { return static_cast<int64_t>(LevelManager::Instance().Generation()); }},
    };
    for (const Reward& reward : rewards) {
        for (Viewing viewing :
             {Viewing::Watched, Viewing::ClosedEarly, Viewing::FailsToShow, Viewing::NotReady, Viewing::PressedTwice}) {
            SCOPED_TRACE(std::string(reward.name) + ", " + Name(viewing));
            AdMenu m(viewing != Viewing::NotReady, reward.rainbowDue);
            m.host.Step(kSecond); // the ads load
            if (reward.open) {
                ASSERT_TRUE(m.Tap(reward.open));
            }
            m.host.Step(kSecond / 2);
            if (viewing == Viewing::ClosedEarly)
                m.mediation->Supply().ScriptShow(engine::AdFormat::Rewarded, {false, 1.0});
            if (viewing == Viewing::FailsToShow)
                m.mediation->Supply().ScriptShow(engine::AdFormat::Rewarded, {true, {}});
            const int64_t start = reward.measure();
            if (viewing == Viewing::PressedTwice) {
                // A double click: both presses land before the ad covers the game.
                engine::Button* button = ::test::UiTest::FindButton(reward.button);
                ASSERT_NE(button, nullptr);
                button->onClick.Invoke();
                button->onClick.Invoke();
                m.host.Step();
            } else {
                ASSERT_TRUE(m.Tap(reward.button));
            }
            const Toast* notice = m.host.GetScene().FindObjectOfType<Toast>(true);
            ASSERT_NE(notice, nullptr);
            EXPECT_EQ(notice->Shown(), viewing == Viewing::NotReady ? Strings::Get("toast.noVideo") : "")
                << "no video: the tap says so";
            m.host.Step(8 * kSecond); // the ad ends; a spin turns and pays
            EXPECT_FALSE(m.AdOnScreen());
            const int64_t gained = reward.measure() - start;
            const bool paid = viewing == Viewing::Watched || viewing == Viewing::PressedTwice;
            if (paid) {
                EXPECT_GT(gained, 0);
                if (std::string(reward.name) == "free diamonds") {
                    EXPECT_EQ(gained, 100) << "paid once";
                }
                if (std::string(reward.name) == "the rainbow song") {
                    EXPECT_EQ(gained, 1) << "one play";
                }
            } else {
                EXPECT_EQ(gained, 0);
            }
        }
    }
}

// The ad's Close sits where the wheel's ad button was: a second tap of a double tap lands on it.
// A press that begins in the ad's first half second never closes it; a later one does.
TEST(RewardPathsTest, ASecondTapSoonAfterTheWheelsAdButtonDoesNotCloseTheAd) {
    struct Case {
        int secondTapFrame; // frames after the first tap went down
        bool closes;
    };
    for (const Case& c : {Case{3, false}, Case{28, false}, Case{40, true}}) {
        SCOPED_TRACE(c.secondTapFrame);
        AdMenu m(true, false);
        m.host.Step(kSecond);
        ASSERT_TRUE(m.Tap("LuckyWheelButton"));
        m.host.Step(kSecond / 2);
        engine::Button* adSpin = ::test::UiTest::FindButton("AdSpinButton");
        ASSERT_NE(adSpin, nullptr);
        const engine::Vector2 at = *::test::UiTest::ScreenCenter(*adSpin);
        m.host.Tap(at); // down in this frame, up in the next: the ad is asked for on the release
        m.host.Step(c.secondTapFrame);
        ASSERT_TRUE(m.AdOnScreen());
        AdOverlay& overlay = *m.host.GetScene().FindObjectOfType<AdOverlay>();
        const engine::Rect close = overlay.closeButton->GetComponent<engine::RectTransform>()->CanvasRect();
        ASSERT_TRUE(close.Contains(overlay.canvas->ScreenToCanvas(at))) << "Close is where the ad button was";
        m.host.Tap(at);
        m.host.Step(3);
        EXPECT_EQ(m.AdOnScreen(), !c.closes);
        m.host.Step(8 * kSecond); // the ad ends; a spin turns and pays
        EXPECT_EQ(DataManager::Diamond() > 0, !c.closes) << "a watched ad pays its spin";
    }
}

TEST(RewardPathsTest, ASpinRewardArrivingAfterTheMenuIsGoneTouchesNothing) {
    AdMenu m(true, false);
    m.host.Step(kSecond);
    ASSERT_TRUE(m.Tap("LuckyWheelButton"));
    m.host.Step(kSecond / 2);
    ASSERT_TRUE(m.Tap("AdSpinButton"));
    ASSERT_TRUE(m.AdOnScreen());
    m.host.GetEngine().Scenes().LoadScene("Menu"); // the menu is built anew under the ad
    m.host.Step(8 * kSecond);
    EXPECT_FALSE(m.AdOnScreen());
    EXPECT_EQ(DataManager::Diamond(), 0) << "the wheel that asked is gone: nothing spins or pays";
}

} // namespace
} // namespace game
