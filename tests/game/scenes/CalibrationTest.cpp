// The timing settings and the calibration screen through the menu's buttons, in the headless
// host: taps fed a known time after each click give the proposal, outliers left out; Accept
// stores it; the settings survive a restart.
#include "game/common/FixedWallClock.h"
#include "game/common/SoundManager.h"
#include "game/common/TimingSettings.h"
#include "game/menu/CalibrationPopup.h"
#include "game/menu/FakeLoading.h"
#include "game/menu/SettingPopup.h"
#include "game/menu/StartRequest.h"
#include "game/progress/DataManager.h"
#include "game/scenes/GameScenes.h"
#include "support/TempDir.h"
#include "MainMenuStart.h"

#include "engine/audio/Audio.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/HeadlessHost.h"
#include "engine/store/KeyValueStore.h"
#include "engine/store/SqliteStore.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "support/UiTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <vector>

namespace game {
namespace {

struct SettingsMenu {
    engine::HeadlessHost host;
    FixedWallClock clock{DateTime::UnixEpochTicks + 20'000 * DateTime::TicksPerDay};
    engine::ServiceScope<WallClock> clockScope{clock};
    int fps;

    explicit SettingsMenu(const ::test::TempDir& folder, int framesPerSecond = 60)
        : host({.framesPerSecond = static_cast<double>(framesPerSecond)}), fps(framesPerSecond) {
        host.GetEngine().SetStore(std::make_unique<engine::SqliteStore>(engine::SqliteStore::PathIn(folder.Path())));
        test::StartAtTheMainMenu(host, fps);
        EXPECT_TRUE(Tap("SettingsButton"));
    }
    bool Tap(const char* button) {
        const bool tapped = ::test::UiTest::ClickButton(host, button);
        host.Step(fps / 2);
        return tapped;
    }
    SettingPopup& Settings() { return *host.GetScene().FindObjectOfType<SettingPopup>(true); }
    const std::vector<engine::NullAudioBackend::OneShot>& Sounds() {
        return static_cast<engine::NullAudioBackend&>(host.GetEngine().GetAudio()->Backend()).OneShots();
    }
    size_t Clicks() { return Sounds().size(); }
    bool TapSoundToggle() {
        engine::GameObject* toggle = host.GetScene().FindObject("Sound Toggle");
        std::optional<engine::Vector2> aim =
            toggle ? ::test::UiTest::ScreenCenter(*toggle->GetComponent<engine::Toggle>()) : std::nullopt;
        return aim && ::test::UiTest::ClickAt(host, *aim);
    }
};

TEST(CalibrationTest, TheMedianOfTheTapsWithinAQuarterBeatIsProposed) {
    struct Case {
        const char* name;
        std::vector<double> errors;  // seconds
        std::optional<int32_t> proposal;
    };
    const Case cases[] = {
        {"odd count", {0.030, 0.040, 0.050}, 40},
        {"even count", {-0.010, 0.020, 0.030, 0.100}, 25},
        {"outliers left out", {0.040, 0.041, 0.039, 0.400, -0.151}, 40},
        {"early taps", {-0.020, -0.025, -0.022}, -22},
        {"nothing near the beat", {0.2, -0.3}, std::nullopt},
        {"no taps", {}, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(CalibrationPopup::ProposeOffsetMs(c.errors), c.proposal) << c.name;
}

TEST(CalibrationTest, TapsFortyMillisecondsLateProposeAndStorePlusForty) {
    ::test::TempDir folder;
    SettingsMenu m(folder, 1000);  // 1 ms frames: taps land on the millisecond they are meant for
    ASSERT_TRUE(m.Tap("CalibrateButton"));
    CalibrationPopup& calibration = *m.host.GetScene().FindObjectOfType<CalibrationPopup>();
    const engine::Vector2 blank{540, 300};  // no button there
    for (int tap = 0; tap < CalibrationPopup::kTaps; ++tap) {
        const size_t clicks = m.Clicks();
        ASSERT_TRUE(m.host.StepUntil([&] { return m.Clicks() > clicks; }, 2000)) << "tap " << tap;
        m.host.Step(tap % 5 == 4 ? 199 : 39);  // every fifth tap far off the beat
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
        ASSERT_TRUE(m.Tap("FrameCapButton"));  // 60 -> 120
        ASSERT_TRUE(m.Tap("LowPowerButton"));
        EXPECT_EQ(m.host.GetEngine().Time().TargetFrameRate(), TimingSettings::LowPowerFrameCap);
    }
    SettingsMenu later(folder);
    EXPECT_EQ(later.Settings().audioOffsetLabel->GetText(), "+10 ms");
    EXPECT_EQ(later.Settings().visualOffsetLabel->GetText(), "-5 ms");
    EXPECT_EQ(later.Settings().frameCapLabel->GetText(), "120 fps");
    EXPECT_EQ(later.Settings().lowPowerLabel->GetText(), "On");
    EXPECT_EQ(later.host.GetEngine().Time().TargetFrameRate(), TimingSettings::LowPowerFrameCap);
}

} // namespace
} // namespace game
