// The ad overlay of the menu scene as a player meets it: the card over everything, and its
// close button, pressed for real, closing a rewarded ad without its reward, but only when the
// press both began and ended on the button the player could see.
#include "game/ads/AdOverlay.h"
#include "game/ads/AdsManager.h"
#include "game/scenes/GameScenes.h"

#include "engine/ads/SimulatedAdNetwork.h"
#include "engine/ads/SimulatedMediationSdk.h"
#include "engine/core/GameObject.h"
#include "engine/platform/HeadlessHost.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <optional>

namespace game {
namespace {

struct MenuWithAds {
    engine::HeadlessHost host;
    AdOverlay* overlay = nullptr;
    int paid = 0;

    MenuWithAds() {
        engine::SimulatedAdSettings settings;
        settings.loadSeconds = 0.5;
        host.GetEngine().SetMediationSdk(
            std::make_unique<engine::SimulatedMediationSdk>(settings, host.GetEngine().Ads()));
        host.GetEngine().SetAdNetworkSdk(
            std::make_unique<engine::SimulatedAdNetwork>(settings, host.GetEngine().Ads()));
        GameScenes::Register(host.GetEngine());
        host.GetEngine().Scenes().LoadSceneNow("Menu");
        EXPECT_TRUE(
            host.StepUntil([] { return AdsManager::Instance() && AdsManager::Instance()->IsRewardedReady(); }, 600));
        overlay = host.GetScene().FindObjectOfType<AdOverlay>();
    }
    // The ad goes on screen in the next frame.
    void ShowRewarded() {
        AdsManager::Instance()->ShowRewardedVideo([this] { ++paid; }, nullptr);
    }
    bool Showing() { return host.GetEngine().Ads().IsShowing(); }
    // Screen pixels of the close button's centre, moved by `offset` canvas units.
    engine::Vector2 OnTheButton(engine::Vector2 offset = {}) {
        const engine::Rect button = overlay->closeButton->GetComponent<engine::RectTransform>()->CanvasRect();
        const engine::Vector2 centre{button.x + button.width / 2, button.y + button.height / 2};
        return overlay->canvas->CanvasToScreen({centre.x + offset.x, centre.y + offset.y});
    }
};

TEST(AdOverlayTest, TheCloseButtonClosesARewardedAdWithoutItsReward) {
    MenuWithAds m;
    ASSERT_NE(m.overlay, nullptr);
    m.ShowRewarded();
    m.host.Step(61); // on screen from the next frame, then 1 s
    ASSERT_TRUE(m.overlay->card->ActiveInHierarchy());
    EXPECT_FALSE(m.overlay->PromotedSong().empty());
    EXPECT_EQ(m.overlay->countdown->GetText(), "Reward in 9 s");
    m.host.Tap(m.OnTheButton());
    ASSERT_TRUE(m.host.StepUntil([&] { return !m.Showing(); }, 10));
    m.host.Step(2);
    EXPECT_EQ(m.paid, 0);
    EXPECT_FALSE(m.overlay->card->ActiveInHierarchy());
}

TEST(AdOverlayTest, OnlyAPressThatBeginsAndEndsOnTheShownCloseButtonCloses) {
    enum class Where { Button, Beside };
    struct Case {
        const char* name;
        int downFrame; // frames after the ad was asked for: 0 is a frame of the game before it,
                       // 1 the ad's first frame on screen, the one that puts the card up; a
                       // press can close it from 0.5 s on (frame 31)
        Where down;
        std::optional<int> moveFrame;
        Where moveTo;
        int upFrame; // the same as downFrame: both come in one frame, a quick click
        Where up;
        bool closes;
    };
    const Case cases[] = {
        {"pressed and released on the shown button", 40, Where::Button, std::nullopt, Where::Button, 41, Where::Button,
         true},
        {"a quick click inside one frame", 40, Where::Button, std::nullopt, Where::Button, 40, Where::Button, true},
        {"held from the game into the ad", 0, Where::Button, std::nullopt, Where::Button, 40, Where::Button, false},
        {"landing where the button appears", 1, Where::Button, std::nullopt, Where::Button, 2, Where::Button, false},
        {"within the ad's first half second", 30, Where::Button, std::nullopt, Where::Button, 31, Where::Button, false},
        {"slid off the button before the release", 40, Where::Button, 41, Where::Beside, 42, Where::Beside, false},
        {"pressed beside, released on the button", 40, Where::Beside, 41, Where::Button, 42, Where::Button, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MenuWithAds m;
        ASSERT_NE(m.overlay, nullptr);
        engine::Input& input = m.host.GetInput();
        auto at = [&](Where where) {
            return m.OnTheButton(where == Where::Button ? engine::Vector2{} : engine::Vector2{0, 200});
        };
        if (c.downFrame == 0) {
            input.QueuePointerDown(at(c.down));
            m.host.Step();
        }
        m.ShowRewarded();
        int endedInFrame = 0;
        for (int frame = 1; frame <= c.upFrame && !endedInFrame; ++frame) {
            if (frame == c.downFrame) input.QueuePointerDown(at(c.down));
            if (c.moveFrame && frame == *c.moveFrame) input.QueuePointerMove(at(c.moveTo));
            if (frame == c.upFrame) input.QueuePointerUp(at(c.up));
            m.host.Step();
            if (!m.Showing()) endedInFrame = frame;
        }
        EXPECT_EQ(endedInFrame, 0) << "the ad ends in the frame after the release, not before";
        m.host.Step(3);
        EXPECT_EQ(!m.Showing(), c.closes);
        EXPECT_EQ(m.paid, 0);
    }
}

} // namespace
} // namespace game
