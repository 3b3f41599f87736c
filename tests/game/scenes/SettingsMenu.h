#pragma once
// The settings popup as a returning player opens it: the game from its first scene to the main
// menu (MainMenuStart.h), its progress in a SQLite store in `folder` (so a second SettingsMenu
// on the same folder is the game started again), and a tap on Settings. The host needs nothing
// installed; the fixture brings its own wall clock.

#include "MainMenuStart.h"
#include "game/common/FixedWallClock.h"
#include "game/menu/SettingPopup.h"
#include "support/TempDir.h"

#include "engine/audio/Audio.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Scene.h"
#include "engine/platform/HeadlessHost.h"
#include "engine/store/SqliteStore.h"
#include "engine/ui/Toggle.h"
#include "support/UiTest.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

namespace game::test {

struct SettingsMenu {
    engine::HeadlessHost host;
    FixedWallClock clock{DateTime::UnixEpochTicks + 20'000 * DateTime::TicksPerDay};
    engine::ServiceScope<WallClock> clockScope{clock};
    int fps;

    explicit SettingsMenu(const ::test::TempDir& folder, int framesPerSecond = 60)
        : host({.framesPerSecond = static_cast<double>(framesPerSecond)}), fps(framesPerSecond) {
        host.GetEngine().SetStore(std::make_unique<engine::SqliteStore>(engine::SqliteStore::PathIn(folder.Path())));
        StartAtTheMainMenu(host, fps);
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

} // namespace game::test
