// Every button caption of every popup, as the scenes build them, fits its button: drawn
// inside the button's face (clear of its rounded ends) and shrunk no further than is readable.
// The menu is checked with the song list filled and the shop's slots made; the level with its
// pause, lose and win popups and the loading panel.
#include "LevelFixture.h"
#include "MainMenuStart.h"

#include "game/common/FixedWallClock.h"

#include "engine/platform/HeadlessHost.h"
#include "engine/render/TextMetrics.h"
#include "support/CaptionFit.h"
#include "support/UiTest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace game {
namespace {

TEST(CaptionFitTest, EveryCaptionOfTheMenuFitsItsButton) {
    engine::HeadlessHost host;
    FixedWallClock clock{DateTime::UnixEpochTicks + 20'000 * DateTime::TicksPerDay};
    engine::ServiceScope<WallClock> clockScope{clock};
    test::StartAtTheMainMenu(host);
    ASSERT_TRUE(::test::UiTest::ClickButton(host, "ShopButton")); // its slots are made when it opens
    host.Step(60);
    ASSERT_TRUE(::test::UiTest::ClickButton(host, "ShopBackButton"));
    host.Step(60);
    ASSERT_TRUE(::test::UiTest::ClickButton(host, "PlayButton")); // the cards are made as they show
    host.Step(2);
    engine::TextMetrics metrics;
    ASSERT_TRUE(metrics.IsOpen());
    EXPECT_EQ(::test::UnfitCaptions(host.GetScene(), metrics), std::vector<std::string>{});
}

TEST(CaptionFitTest, EveryCaptionOfTheLevelFitsItsButton) {
    test::LevelFixture f;
    engine::TextMetrics metrics;
    EXPECT_EQ(::test::UnfitCaptions(f.host.GetScene(), metrics), std::vector<std::string>{});
}

} // namespace
} // namespace game
