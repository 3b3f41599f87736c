// The timing settings and the calibration screen through the menu's buttons, in the headless
// host: taps fed a known time after each click give the proposal, outliers left out; Accept
// stores it; the settings survive a restart.
#include "SettingsMenu.h"
#include "game/common/FixedWallClock.h"
#include "game/common/HoldRepeat.h"
#include "game/common/SoundManager.h"
#include "game/common/Strings.h"
#include "game/common/TimingSettings.h"
#include "game/menu/CalibrationPopup.h"
#include "game/menu/FakeLoading.h"
#include "game/menu/SettingPopup.h"
#include "game/menu/StartRequest.h"
#include "game/progress/DataManager.h"
#include "game/scenes/GameScenes.h"
#include "support/TempDir.h"

#include "engine/audio/Audio.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/HeadlessHost.h"
#include "engine/store/KeyValueStore.h"
#include "engine/store/SqliteStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "support/UiTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <vector>

namespace game {
namespace {

using test::SettingsMenu;

// Sixteen tap errors (seconds): `kept` of them evenly spread over [low, high], the rest far off.
std::vector<double> Taps(int kept, double low, double high) {
    std::vector<double> errors;
    for (int i = 0; i < kept; ++i) errors.push_back(low + (high - low) * i / std::max(1, kept - 1));
    while (static_cast<int>(errors.size()) < CalibrationPopup::kTaps) errors.push_back(0.4);
    return errors;
}

// Only taps that agree propose an offset: at least 12 of 16 within 150 ms of a click, whose
// middle half spans at most 40 ms; then the median of those kept.
TEST(CalibrationTest, OnlyTapsThatAgreeProposeTheirMedian) {
    struct Case {
        const char* name;
        std::vector<double> errors;
        std::optional<int32_t> proposal;
    };
    std::vector<double> random; // a player tapping anywhere: spread over the whole ±150 ms
    for (int i = 0; i < CalibrationPopup::kTaps; ++i) random.push_back(((i * 7) % 16) / 15.0 * 0.3 - 0.15);
    const Case cases[] = {
        {"sixteen close taps", Taps(16, 0.030, 0.050), 40},
        {"twelve kept, four far off", Taps(12, 0.030, 0.050), 40},
        {"eleven kept", Taps(11, 0.030, 0.050), std::nullopt},
        {"early taps", Taps(16, -0.030, -0.014), -22},
        {"middle half spans 40 ms", Taps(16, -0.040, 0.040), 0}, // quartiles at -20 and +20
        {"middle half spans 42 ms", Taps(16, -0.042, 0.042), std::nullopt},
        {"random taps", random, std::nullopt},
        {"no taps", {}, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(CalibrationPopup::ProposeOffsetMs(c.errors), c.proposal) << c.name;
}

TEST(CalibrationTest, PercentilesFallBetweenNeighbours) {
    const std::vector<double> sorted{1, 2, 3, 4, 5};
    EXPECT_DOUBLE_EQ(CalibrationPopup::Percentile(sorted, 0.25), 2);
    EXPECT_DOUBLE_EQ(CalibrationPopup::Percentile(sorted, 0.5), 3);
    EXPECT_DOUBLE_EQ(CalibrationPopup::Percentile(std::vector<double>{1, 2, 3, 4}, 0.5), 2.5);
    EXPECT_DOUBLE_EQ(CalibrationPopup::Percentile(std::vector<double>{7}, 0.75), 7);
}

TEST(CalibrationTest, TapsFortyMillisecondsLateProposeAndStorePlusForty) {
    ::test::TempDir folder;
    SettingsMenu m(folder, 1000); // 1 ms frames: taps land on the millisecond they are meant for
    ASSERT_TRUE(m.Tap("CalibrateButton"));
    CalibrationPopup& calibration = *m.host.GetScene().FindObjectOfType<CalibrationPopup>();
    const engine::Vector2 blank{540, 300}; // no button there
    for (int tap = 0; tap < CalibrationPopup::kTaps; ++tap) {
        const size_t clicks = m.Clicks();
        ASSERT_TRUE(m.host.StepUntil([&] { return m.Clicks() > clicks; }, 2000)) << "tap " << tap;
        m.host.Step(tap % 5 == 4 ? 199 : 39); // every fifth tap far off the beat
        m.host.GetInput().QueuePointerDown(blank);
        m.host.Step();
        m.host.GetInput().QueuePointerUp(blank);
        m.host.Step();
    }
    ASSERT_EQ(calibration.Errors().size(), static_cast<size_t>(CalibrationPopup::kTaps));
    ASSERT_TRUE(calibration.Proposal());
    EXPECT_NEAR(*calibration.Proposal(), 40, 2);
    EXPECT_EQ(calibration.resultLabel->GetText(), fmt::format("{:+} ms", *calibration.Proposal()));
    ASSERT_TRUE(m.Tap("AcceptButton"));
    EXPECT_EQ(TimingSettings::AudioOffsetMs(), *calibration.Proposal());
    m.host.Step(m.fps / 2);
    EXPECT_FALSE(calibration.GetGameObject().ActiveInHierarchy());
    ASSERT_TRUE(m.Settings().GetGameObject().ActiveInHierarchy()) << "back at the settings";
    EXPECT_EQ(m.Settings().audioOffsetLabel->GetText(), fmt::format("{:+} ms", *calibration.Proposal()));
}

// Taps at random moments, as a player who does not follow the clicks: no proposal, no Accept,
// and the screen says why; Again starts over.
TEST(CalibrationTest, RandomTapsProposeNothingAndSayTheyAreTooUneven) {
    ::test::TempDir folder;
    SettingsMenu m(folder, 1000);
    ASSERT_TRUE(m.Tap("CalibrateButton"));
    CalibrationPopup& calibration = *m.host.GetScene().FindObjectOfType<CalibrationPopup>();
    const engine::Vector2 blank{540, 300};
    for (int tap = 0; tap < CalibrationPopup::kTaps; ++tap) {
        const size_t clicks = m.Clicks();
        ASSERT_TRUE(m.host.StepUntil([&] { return m.Clicks() > clicks; }, 2000)) << "tap " << tap;
        m.host.Step((tap * 131) % 250); // anywhere from on the beat to half a beat late
        m.host.GetInput().QueuePointerDown(blank);
        m.host.Step();
        m.host.GetInput().QueuePointerUp(blank);
        m.host.Step();
    }
    ASSERT_EQ(calibration.Errors().size(), static_cast<size_t>(CalibrationPopup::kTaps));
    EXPECT_FALSE(calibration.Proposal());
    EXPECT_EQ(calibration.resultLabel->GetText(), Strings::Get("calibration.tapsTooUneven"));
    EXPECT_FALSE(calibration.acceptButton->ActiveInHierarchy());
    ASSERT_TRUE(m.Tap("RetryButton"));
    EXPECT_TRUE(calibration.Errors().empty());
    EXPECT_EQ(calibration.resultLabel->GetText(), "");
}

TEST(CalibrationTest, TheClickTrackIsHeardWithSoundsMutedAndTheMuteStays) {
    for (bool muted : {true, false}) {
        SCOPED_TRACE(muted ? "sounds muted" : "sounds on");
        ::test::TempDir folder;
        SettingsMenu m(folder);
        if (muted) {
            ASSERT_TRUE(m.TapSoundToggle());
        }
        ASSERT_EQ(SoundManager::IsMuteSound(), muted);
        ASSERT_TRUE(m.Tap("CalibrateButton"));
        const size_t before = m.Clicks();
        ASSERT_TRUE(m.host.StepUntil([&] { return m.Clicks() >= before + 3; }, 4 * m.fps));
        for (size_t i = before; i < m.Clicks(); ++i) EXPECT_EQ(m.Sounds()[i].volume, 1.0f) << "click " << i - before;
        EXPECT_EQ(SoundManager::IsMuteSound(), muted) << "calibrating leaves the setting alone";
        const size_t beforeRetry = m.Clicks();
        ASSERT_TRUE(m.Tap("RetryButton"));
        const bool mutedEffect = std::any_of(m.Sounds().begin() + static_cast<std::ptrdiff_t>(beforeRetry),
                                             m.Sounds().end(), [](const auto& sound) { return sound.volume == 0; });
        EXPECT_EQ(mutedEffect, muted) << "the button's own click is an effect, muted with the others";
        ASSERT_TRUE(m.Tap("CalibrationCloseButton"));
        EXPECT_TRUE(m.Settings().GetGameObject().ActiveInHierarchy()) << "Close goes back to the settings too";
        EXPECT_EQ(SoundManager::IsMuteSound(), muted);
        EXPECT_EQ(SoundManager::Instance().speaker->Mute(), muted);
    }
}

TEST(CalibrationTest, TimingSettingsSurviveARestartAndShowInTheSettings) {
    ::test::TempDir folder;
    {
        SettingsMenu m(folder);
        ASSERT_TRUE(m.Tap("Audio offset Plus"));
        ASSERT_TRUE(m.Tap("Audio offset Plus"));
        ASSERT_TRUE(m.Tap("Visual offset Minus"));
        ASSERT_TRUE(m.Tap("FrameCapButton")); // 60 -> 120
        ASSERT_TRUE(m.Tap("LowPowerButton"));
        EXPECT_EQ(m.host.GetEngine().Time().TargetFrameRate(), TimingSettings::LowPowerFrameCap);
    }
    SettingsMenu later(folder);
    EXPECT_EQ(later.Settings().audioOffsetLabel->GetText(), "+2 ms") << "a tap steps 1 ms";
    EXPECT_EQ(later.Settings().visualOffsetLabel->GetText(), "-1 ms");
    EXPECT_EQ(later.Settings().frameCapLabel->GetText(), "120 fps");
    EXPECT_EQ(later.Settings().lowPowerLabel->GetText(), "On");
    EXPECT_EQ(later.host.GetEngine().Time().TargetFrameRate(), TimingSettings::LowPowerFrameCap);
}

// Holding + repeats after a moment, ever quicker and in bigger steps: the whole range in a few
// seconds, and the release after repeats adds no step of its own.
TEST(CalibrationTest, HoldingPlusRepeatsEverQuickerAcrossTheWholeRange) {
    ::test::TempDir folder;
    SettingsMenu m(folder);
    m.host.Step(m.fps); // the popup's show animation
    engine::Button* plus = ::test::UiTest::FindButton("Audio offset Plus");
    ASSERT_NE(plus, nullptr);
    const engine::Vector2 at = *::test::UiTest::ScreenCenter(*plus);
    m.host.GetInput().QueuePointerDown(at);
    m.host.Step(static_cast<int>(HoldRepeat::DelaySeconds * 60) - 2);
    EXPECT_EQ(TimingSettings::AudioOffsetMs(), 0) << "no repeat before the delay";
    m.host.Step(60);
    const int afterOneSecond = TimingSettings::AudioOffsetMs();
    EXPECT_GT(afterOneSecond, 3);
    EXPECT_LE(afterOneSecond, 30) << "fine steps at first";
    int seconds = 1;
    while (TimingSettings::AudioOffsetMs() < TimingSettings::MaxAudioOffsetMs && seconds < 10) {
        m.host.Step(60);
        ++seconds;
    }
    EXPECT_EQ(TimingSettings::AudioOffsetMs(), TimingSettings::MaxAudioOffsetMs);
    EXPECT_LE(seconds, 5) << "the whole range in a few seconds";
    m.host.GetInput().QueuePointerUp(at);
    m.host.Step(2);
    EXPECT_EQ(m.Settings().audioOffsetLabel->GetText(), fmt::format("{:+} ms", TimingSettings::MaxAudioOffsetMs));

    ASSERT_TRUE(m.Tap("Audio offset Minus"));
    EXPECT_EQ(TimingSettings::AudioOffsetMs(), TimingSettings::MaxAudioOffsetMs - 1) << "a tap after a hold: one step";

    // A hold that repeats and then slides off the button clicks nothing, and the next tap counts.
    engine::Button* minus = ::test::UiTest::FindButton("Audio offset Minus");
    const engine::Vector2 from = *::test::UiTest::ScreenCenter(*minus);
    m.host.GetInput().QueuePointerDown(from);
    m.host.Step(60);
    const int held = TimingSettings::AudioOffsetMs();
    EXPECT_LT(held, TimingSettings::MaxAudioOffsetMs - 1);
    m.host.GetInput().QueuePointerMove({from.x - 300, from.y});
    m.host.Step();
    m.host.GetInput().QueuePointerUp({from.x - 300, from.y});
    m.host.Step(5);
    EXPECT_EQ(TimingSettings::AudioOffsetMs(), held);
    ASSERT_TRUE(m.Tap("Audio offset Minus"));
    EXPECT_EQ(TimingSettings::AudioOffsetMs(), held - 1);
}

TEST(CalibrationTest, RepeatsQuickenAndGrowInStep) {
    EXPECT_FLOAT_EQ(HoldRepeat::IntervalAfter(0), HoldRepeat::DelaySeconds);
    for (int n = 2; n < 60; ++n) EXPECT_LE(HoldRepeat::IntervalAfter(n), HoldRepeat::IntervalAfter(n - 1)) << n;
    EXPECT_NEAR(HoldRepeat::IntervalAfter(200), 1.0f / 30, 1e-6f);
    EXPECT_EQ(HoldRepeat::StepAfter(0), 1);
    EXPECT_EQ(HoldRepeat::StepAfter(20), 5);
    EXPECT_EQ(HoldRepeat::StepAfter(100), 10);
}

} // namespace
} // namespace game
