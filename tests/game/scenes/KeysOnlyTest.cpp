// The game without a pointer, in the headless host: from the main menu into the song menu,
// a level played, paused and left for home, by the keyboard alone and by a gamepad alone, as a
// player who sees the focus frame does it (the test reads which widget holds the frame the way
// the player sees it, and presses only keys and pad buttons).
#include "MainMenuStart.h"
#include "game/catalogue/SongMenu.h"
#include "game/common/FixedWallClock.h"
#include "game/common/UIManager.h"
#include "game/common/mainMenuPopup.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/PausePopup.h"
#include "game/menu/MenuScreen.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/platform/HeadlessHost.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Selectable.h"

#include <gtest/gtest.h>

#include <string>

namespace game {
namespace {

constexpr int kSecond = 60; // frames

// How a player without a pointer moves the focus, presses, goes back and pauses.
struct Controls {
    std::string name;
    bool pad; // the gamepad; else the keyboard
};

struct KeysOnly : ::testing::TestWithParam<Controls> {
    engine::HeadlessHost host;
    FixedWallClock clock{DateTime::UnixEpochTicks + 20'000 * DateTime::TicksPerDay};
    engine::ServiceScope<WallClock> clockScope{clock};

    void Press(engine::Key key, engine::PadButton button) {
        if (GetParam().pad)
            host.GetInput().QueuePadDown(button);
        else
            host.GetInput().QueueKeyDown(key);
        host.Step();
        host.Step(5); // a player's pause between presses
    }
    void Next() { Press(engine::Key::Down, engine::PadButton::Down); }
    void Confirm() { Press(engine::Key::Return, engine::PadButton::A); }
    void Back() { Press(engine::Key::Escape, engine::PadButton::B); }
    void PauseKey() { Press(engine::Key::Escape, engine::PadButton::Start); }

    std::string Focused() {
        engine::EventSystem* events = engine::EventSystem::Current();
        engine::Selectable* widget = events ? events->Focus().Focused() : nullptr;
        return widget && events->Focus().IsShown() ? widget->GetGameObject().Name() : "(none)";
    }
    // Moves the frame down (the keyboard: Tab, in screen order; the pad: the D-pad) until it
    // stands on the named widget.
    bool FocusOn(const std::string& name, int presses = 40) {
        for (int i = 0; i < presses && Focused() != name; ++i) {
            if (GetParam().pad)
                Press(engine::Key::Count, engine::PadButton::Down);
            else
                Press(engine::Key::Tab, engine::PadButton::Count);
        }
        return Focused() == name;
    }
    // Moves the frame to the right until it stands on the named widget.
    bool FocusRightOn(const std::string& name, int presses = 5) {
        for (int i = 0; i < presses && Focused() != name; ++i) Press(engine::Key::Right, engine::PadButton::Right);
        return Focused() == name;
    }
    bool Shown(UIPopup* popup) { return popup && popup->GetGameObject().ActiveInHierarchy(); }
    std::string SceneName() { return std::string(host.GetEngine().Scenes().ActiveSceneName()); }
};

TEST_P(KeysOnly, MainMenuSongMenuALevelPauseAndHome) {
    test::StartAtTheMainMenu(host);
    ASSERT_EQ(SceneName(), "Menu");
    UIManager& menu = UIManager::Instance();
    ASSERT_TRUE(Shown(menu.GetPopup<mainMenuPopup>()));

    Next(); // the first key shows the frame
    EXPECT_NE(Focused(), "(none)");
    ASSERT_TRUE(FocusOn("PlayButton")) << "at " << Focused();
    Confirm();
    host.Step(kSecond);
    ASSERT_TRUE(Shown(menu.GetPopup<MenuScreen>())) << "Play opened the song menu";

    // Back and in again: Escape or B is the song menu's Back.
    Back();
    host.Step(kSecond);
    EXPECT_FALSE(Shown(menu.GetPopup<MenuScreen>()));
    EXPECT_EQ(Focused(), "PlayButton") << "the frame comes back to where the player left";
    Confirm();
    host.Step(kSecond);
    ASSERT_TRUE(Shown(menu.GetPopup<MenuScreen>()));

    // Down to the first card (its picture), across to its Play: the first song is owned.
    ASSERT_TRUE(FocusOn("Cover")) << "at " << Focused();
    ASSERT_TRUE(FocusRightOn("SongPlayButton")) << "at " << Focused();
    Confirm();
    ASSERT_TRUE(
        host.StepUntil([&] { return host.GetScene().FindObjectOfType<GameManager>() != nullptr; }, 10 * kSecond))
        << "the level's scene loads";
    GameManager& level = *host.GetScene().FindObjectOfType<GameManager>();
    host.Step(2 * kSecond);
    EXPECT_FALSE(level.isPlay) << "it waits for the player";
    Confirm();
    ASSERT_TRUE(host.StepUntil([&] { return level.isPlay; }, 10 * kSecond)) << "Return or A started it";
    host.Step(kSecond);

    PauseKey();
    EXPECT_TRUE(level.IsPaused());
    ASSERT_TRUE(Shown(UIManager::Instance().GetPopup<PausePopup>()));
    Back();
    EXPECT_FALSE(level.IsPaused()) << "Escape or B goes on";
    PauseKey();
    EXPECT_FALSE(level.IsPaused()) << "a pause while the popup is still going away would leave no popup to resume";
    host.Step(kSecond / 2);
    PauseKey();
    ASSERT_TRUE(level.IsPaused());
    ASSERT_TRUE(Shown(UIManager::Instance().GetPopup<PausePopup>()));
    Next();                                                   // shows the frame on the popup's first button
    ASSERT_TRUE(FocusOn("HomeButton")) << "at " << Focused(); // Resume, Restart, Home
    Confirm();
    ASSERT_TRUE(host.StepUntil([&] { return SceneName() == "Menu"; }, 10 * kSecond)) << "Home leads to the menu";
    host.Step(kSecond);
    EXPECT_TRUE(Shown(UIManager::Instance().GetPopup<mainMenuPopup>()));
}

INSTANTIATE_TEST_SUITE_P(Controls, KeysOnly, ::testing::Values(Controls{"Keyboard", false}, Controls{"Gamepad", true}),
                         [](const ::testing::TestParamInfo<Controls>& controls) { return controls.param.name; });

} // namespace
} // namespace game
