// The short notice: shown at once, gone by itself after its hold and fade on app time (also
// while the game is paused), replaced by a newer one, and only logged where a scene has none.
#include "game/common/Toast.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/platform/HeadlessHost.h"
#include "engine/time/FrameTime.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <cmath>

namespace game {
namespace {

// Has to match the rate at which the host steps its frames, or the checks below land at the wrong
// moment of the hold and fade.
constexpr int kFramesPerSecond = 60;

// Rounds instead of truncating, so a product that float error leaves just under a whole number
// doesn't lose a frame. Frames(0.5f) is 30.
int Frames(float seconds) { return static_cast<int>(std::lround(seconds * kFramesPerSecond)); }

struct ToastScene {
    engine::HeadlessHost host;
    Toast* toast = nullptr;

    ToastScene() {
        engine::GameObject& root = host.GetScene().CreateObject("Toast");
        root.AddComponent<engine::RectTransform>();
        toast = &root.AddComponent<Toast>();
        toast->strip = &host.GetScene().CreateObject("Strip", &root.GetTransform()).AddComponent<engine::Image>();
        toast->label = &host.GetScene().CreateObject("Text", &root.GetTransform()).AddComponent<engine::Text>();
        toast->stripAlpha = 0.9f;
        // The notice starts inactive, so Show has to reach and wake an inactive object.
        root.SetActive(false);
        host.Step();
    }
};

TEST(ToastTest, ShowsAtOnceHoldsThenFadesAndGoesByItself) {
    ToastScene s;
    EXPECT_TRUE(Toast::Show("Not enough diamonds"));
    EXPECT_EQ(s.toast->Shown(), "Not enough diamonds");
    EXPECT_FLOAT_EQ(s.toast->label->GetColor().a, 1);
    EXPECT_FLOAT_EQ(s.toast->strip->GetColor().a, 0.9f);
    // The frame left off here is added back by the next step, so the half-way check falls at the
    // hold plus half the fade, where 1 and 0.9 have dropped to 0.5 and 0.45.
    s.host.Step(Frames(Toast::HoldSeconds) - 1);
    EXPECT_FLOAT_EQ(s.toast->label->GetColor().a, 1) << "fully shown for its hold";
    s.host.Step(Frames(Toast::FadeSeconds / 2) + 1);
    EXPECT_NEAR(s.toast->label->GetColor().a, 0.5f, 0.06f);
    EXPECT_NEAR(s.toast->strip->GetColor().a, 0.45f, 0.06f);
    s.host.Step(Frames(Toast::FadeSeconds / 2) + 1);
    EXPECT_FALSE(s.toast->IsShowing());
    EXPECT_EQ(s.toast->Shown(), "");
}

TEST(ToastTest, ANewNoticeReplacesTheOldAndStartsItsTimeAgain) {
    ToastScene s;
    Toast::Show("first");
    // Goes to the middle of the fade, so full alpha after the second Show proves that the fade was
    // dropped and not carried on.
    s.host.Step(Frames(Toast::HoldSeconds + Toast::FadeSeconds / 2));
    Toast::Show("second");
    EXPECT_EQ(s.toast->Shown(), "second");
    EXPECT_FLOAT_EQ(s.toast->label->GetColor().a, 1);
    s.host.Step(Frames(Toast::HoldSeconds));
    EXPECT_EQ(s.toast->Shown(), "second");
}

TEST(ToastTest, ItGoesAlsoWhileTheGameIsPaused) {
    ToastScene s;
    // Scaled game time stands still from here on; the notice can go only if it counts unscaled
    // time.
    s.host.GetEngine().Time().SetTimeScale(0);
    Toast::Show("paused");
    s.host.Step(Frames(Toast::HoldSeconds + Toast::FadeSeconds) + 1);
    EXPECT_FALSE(s.toast->IsShowing());
}

TEST(ToastTest, WithoutANoticeInTheSceneItIsOnlyLogged) {
    engine::HeadlessHost host;
    // The capture has to exist before Show, or the line would be missed. The bare host has no
    // Toast, so Show returns false.
    engine::LogCapture log;
    EXPECT_FALSE(Toast::Show("Coming soon"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "notice: Coming soon"));
}

} // namespace
} // namespace game
