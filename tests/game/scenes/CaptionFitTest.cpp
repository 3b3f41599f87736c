// Every label of every screen and popup, as the scenes build and fill them, fits its room in
// every language the game speaks: a caption inside its button's face (clear of its rounded
// ends), any other label inside its rectangle, shrunk no further than is readable. The menu is
// checked with the song list filled, the shop's slots made and the settings, daily reward and
// lucky wheel shown, then again with large text; the level with its pause, lose and win
// popups shown and the loading panel.
#include "LevelFixture.h"
#include "MainMenuStart.h"

#include "game/common/FixedWallClock.h"
#include "game/common/Strings.h"
#include "game/common/UIManager.h"
#include "game/gameplay/LevelResult.h"
#include "game/gameplay/LosePopup.h"
#include "game/gameplay/WinPopup.h"

#include "engine/core/Log.h"
#include "engine/platform/HeadlessHost.h"
#include "engine/render/TextMetrics.h"
#include "support/CaptionFit.h"
#include "support/UiTest.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace game {

void PrintTo(const Strings::Language& language, std::ostream* out) { *out << language.code; }

namespace {

class CaptionFitTest : public testing::TestWithParam<Strings::Language> {
protected:
    static void Open(engine::HeadlessHost& host, std::string_view button, std::string_view closeButton) {
        ASSERT_TRUE(::test::UiTest::ClickButton(host, button)) << button;
        host.Step(60); // its show animation, and whatever it fills as it shows
        if (!closeButton.empty()) {
            ASSERT_TRUE(::test::UiTest::ClickButton(host, closeButton)) << closeButton;
            host.Step(60);
        }
    }
    engine::TextMetrics metrics;
};

TEST_P(CaptionFitTest, EveryLabelOfTheMenuFitsItsRoom) {
    engine::LogCapture log;
    engine::HeadlessHost host;
    host.Locale().Set({std::string(GetParam().code)});
    FixedWallClock clock{DateTime::UnixEpochTicks + 20'000 * DateTime::TicksPerDay};
    engine::ServiceScope<WallClock> clockScope{clock};
    test::StartAtTheMainMenu(host);
    ASSERT_EQ(Strings::Instance().Current(), GetParam().code);
    Open(host, "SettingsButton", "SettingsCloseButton");
    Open(host, "DailyRewardButton", "CloseButton");
    Open(host, "LuckyWheelButton", "CloseButton");
    Open(host, "ShopButton", "ShopBackButton"); // its slots are made when it opens
    Open(host, "PlayButton", "");               // the cards are made as they show
    ASSERT_TRUE(metrics.IsOpen());
    EXPECT_EQ(::test::UnfitLabels(host.GetScene(), metrics), std::vector<std::string>{});
    ASSERT_TRUE(::test::UiTest::ClickButton(host, "SongsBackButton"));
    host.Step(60);
    Open(host, "SettingsButton", "");
    ASSERT_TRUE(::test::UiTest::ClickButton(host, "LargeTextButton"));
    host.Step();
    EXPECT_EQ(::test::UnfitLabels(host.GetScene(), metrics), std::vector<std::string>{}) << "with large text";
    EXPECT_FALSE(log.Contains("strings: ")) << "every text the menu asked for is in the table";
}

TEST_P(CaptionFitTest, EveryLabelOfTheLevelFitsItsRoom) {
    engine::LogCapture log;
    const std::string_view code = GetParam().code;
    test::LevelFixture f(DifficultType::Hard, true, [code](engine::Scene&) { Strings::Instance().SetChoice(code); });
    ASSERT_EQ(Strings::Instance().Current(), GetParam().code);
    f.StartSong();
    ASSERT_TRUE(::test::UiTest::ClickButton(f.host, "PauseButton"));
    f.host.Step(60);
    EXPECT_EQ(::test::UnfitLabels(f.host.GetScene(), metrics), std::vector<std::string>{}) << "paused";
    ASSERT_TRUE(::test::UiTest::ClickButton(f.host, "ResumeButton"));
    f.DieStandingStill();
    ASSERT_TRUE(f.host.StepUntil([&] { return f.Shown<LosePopup>(); }, 5 * test::kSecond));
    f.host.Step(60);
    EXPECT_EQ(::test::UnfitLabels(f.host.GetScene(), metrics), std::vector<std::string>{}) << "lost";
    // The win popup with the longest numbers a level gives.
    UIManager::Instance().ShowPopup<WinPopup>(LevelResult{999'999, 9'999, 9'999, 999'999, true}.WithLead(250));
    f.host.Step(60);
    EXPECT_EQ(::test::UnfitLabels(f.host.GetScene(), metrics), std::vector<std::string>{}) << "won";
    EXPECT_FALSE(log.Contains("strings: ")) << "every text the level asked for is in the table";
}

INSTANTIATE_TEST_SUITE_P(Languages, CaptionFitTest, testing::ValuesIn(Strings::Languages),
                         [](const testing::TestParamInfo<Strings::Language>& param) {
                             return std::string(param.param.code);
                         });

} // namespace
} // namespace game
