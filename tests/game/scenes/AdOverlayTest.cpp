// The ad overlay of the menu scene as a player meets it: the card over everything, and its
// close button, tapped for real, closing a rewarded ad without its reward.
#include "game/ads/AdOverlay.h"
#include "game/ads/AdsManager.h"
#include "game/scenes/GameScenes.h"

#include "engine/ads/SimulatedAdNetwork.h"
#include "engine/ads/SimulatedMediationSdk.h"
#include "engine/platform/HeadlessHost.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/core/GameObject.h"

#include <gtest/gtest.h>

namespace game {
namespace {

TEST(AdOverlayTest, TheCloseButtonClosesARewardedAdWithoutItsReward) {
    engine::HeadlessHost host;
    engine::SimulatedAdSettings settings;
    settings.loadSeconds = 0.5;
    host.GetEngine().SetMediationSdk(std::make_unique<engine::SimulatedMediationSdk>(settings, host.GetEngine().Ads()));
    host.GetEngine().SetAdNetworkSdk(std::make_unique<engine::SimulatedAdNetwork>(settings, host.GetEngine().Ads()));
    GameScenes::Register(host.GetEngine());
    host.GetEngine().Scenes().LoadSceneNow("Menu");
    ASSERT_TRUE(host.StepUntil([] { return AdsManager::Instance() && AdsManager::Instance()->IsRewardedReady(); }, 600));
    AdOverlay* overlay = host.GetScene().FindObjectOfType<AdOverlay>();
    ASSERT_NE(overlay, nullptr);

    int paid = 0;
    AdsManager::Instance()->ShowRewardedVideo([&] { ++paid; }, nullptr);
    host.Step(61);  // on screen from the next frame, then 1 s
    ASSERT_TRUE(overlay->card->ActiveInHierarchy());
    EXPECT_FALSE(overlay->PromotedSong().empty());
    EXPECT_EQ(overlay->countdown->GetText(), "Reward in 9 s");
    const engine::Rect button = overlay->closeButton->GetComponent<engine::RectTransform>()->CanvasRect();
    const engine::Vector2 centre{button.x + button.width / 2, button.y + button.height / 2};
    host.Tap(overlay->canvas->CanvasToScreen(centre));
    ASSERT_TRUE(host.StepUntil([&] { return !host.GetEngine().Ads().IsShowing(); }, 10));
    host.Step(2);
    EXPECT_EQ(paid, 0);
    EXPECT_FALSE(overlay->card->ActiveInHierarchy());
}

} // namespace
} // namespace game
