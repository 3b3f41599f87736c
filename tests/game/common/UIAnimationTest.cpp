/*
 * Pins down the timing of popup animations, counted in frames of a headless host. Without keys,
 * UIAnimation scales the popup's first child, or the object itself when isChild is off, taking
 * about 0.5 s to show and 0.25 s to hide. The earlier tests drive it through the manager, which
 * needs Init before the first ShowPopup. The keyed tests prepare paused tweens under an id, which
 * Show and Hide then play and rewind in place of the scaling.
 */
#include "UIPopupFixture.h"

#include "engine/tween/TweenManager.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace game::test {
namespace {

float ScaleX(const engine::GameObject& object) { return object.GetTransform().LocalScale().x; }
// Relies on MakePanel, which gives each panel its Content object as first child.
engine::GameObject& FirstChild(const UIPopup& popup) { return popup.GetTransform().GetChild(0)->GetGameObject(); }

TEST(UIAnimation, ShowScalesTheFirstChildFromZeroToOneWithAnOvershoot) {
    PopupFixture f;
    PausePopup& pause = f.AddScenePopup<PausePopup>(true);
    f.manager.Init();
    engine::GameObject& content = FirstChild(pause);

    f.manager.ShowPopup<PausePopup>();
    EXPECT_EQ(ScaleX(content), 0) << "starts from nothing";
    float largest = 0;
    // 29 frames are 0.483 s, just short of the end. The largest scale is gathered frame by frame
    // because the overshoot is gone once the tween settles at 1.
    for (int frame = 0; frame < 29; ++frame) {
        f.host.Step();
        largest = std::max(largest, ScaleX(content));
    }
    EXPECT_GT(largest, 1.01f) << "out-back overshoots before settling";
    f.host.Step(2); // 0.5 s have passed
    EXPECT_EQ(content.GetTransform().LocalScale(), engine::Vector3::One());
    EXPECT_EQ(pause.GetTransform().LocalScale(), engine::Vector3::One()) << "the popup object keeps its scale";
}

TEST(UIAnimation, HiddenScenePopupStaysActiveUntilTheHideTweenEnds) {
    PopupFixture f;
    PausePopup& pause = f.AddScenePopup<PausePopup>(true);
    f.manager.Init();
    engine::GameObject& content = FirstChild(pause);
    f.manager.ShowPopup<PausePopup>();
    // Longer than the 0.5 s show, so the hide starts from a settled scale of 1.
    f.host.StepSeconds(0.6);

    f.manager.HidePopup<PausePopup>();
    EXPECT_EQ(ScaleX(content), 1);
    // 7 frames are 0.117 s of the 0.25 s hide, so a linear scale has come down to about 0.53,
    // inside the tolerance.
    f.host.Step(7); // about half way, linearly
    EXPECT_NEAR(ScaleX(content), 0.5f, 0.05f);
    f.host.Step(6);
    EXPECT_TRUE(pause.GetGameObject().ActiveSelf()) << "0.217 s: still hiding";
    // 16 frames in all, 0.267 s, so the 0.25 s hide has ended.
    f.host.Step(3);
    EXPECT_FALSE(pause.GetGameObject().ActiveSelf());
    EXPECT_EQ(ScaleX(content), 0);
}

// Showing a popup again doesn't cancel the hide under way: its completion still switches the
// object off, even in the middle of the new show.
TEST(UIAnimation, AHideThatCompletesDeactivatesEvenIfShownAgainMeanwhile) {
    PopupFixture f;
    PausePopup& pause = f.AddScenePopup<PausePopup>(true);
    f.manager.Init();
    f.manager.ShowPopup<PausePopup>();
    f.host.StepSeconds(0.6);

    f.manager.HidePopup<PausePopup>();
    f.host.Step(5);
    f.manager.ShowPopup<PausePopup>();
    EXPECT_TRUE(pause.GetGameObject().ActiveSelf());
    // Now 0.33 s after the hide began, past its 0.25 s, but only 0.25 s into the second show,
    // which would need 0.5 s.
    f.host.StepSeconds(0.25);
    EXPECT_FALSE(pause.GetGameObject().ActiveSelf());
}

TEST(UIAnimation, AnimatedCopyStaysListedUntilItsHideCompletes) {
    PopupFixture f;
    f.AddTemplatePopup<WinPopup>(true);
    f.manager.Init();
    // Held by a handle because the copy is destroyed during the test; the handle then reads as
    // false, where a plain pointer would dangle.
    engine::Handle<WinPopup> copy(f.manager.ShowPopup<WinPopup>({20}));
    f.host.StepSeconds(0.6);

    f.manager.HidePopup<WinPopup>();
    // 5 frames are 0.083 s, so the hide is still running and the copy is still in popupContainer,
    // where GetPopup finds it.
    f.host.Step(5);
    EXPECT_EQ(f.manager.GetPopup<WinPopup>(), copy.Get()) << "reused while hiding";
    EXPECT_EQ(f.manager.popupContainer.size(), 1u);
    f.host.StepSeconds(0.25);
    EXPECT_FALSE(copy);
    EXPECT_TRUE(f.manager.popupContainer.empty());
}

TEST(UIAnimation, RunsOnRealTimeWhileTheGameIsPaused) {
    PopupFixture f;
    PausePopup& pause = f.AddScenePopup<PausePopup>(true);
    f.manager.Init();
    // Stops scaled time before the show starts, so the tween can reach 1 only on unscaled time.
    f.host.GetEngine().Time().SetTimeScale(0);
    f.manager.ShowPopup<PausePopup>();
    f.host.StepSeconds(0.55);
    EXPECT_EQ(ScaleX(FirstChild(pause)), 1);
}

TEST(UIAnimation, WithoutIsChildTheObjectItselfIsScaled) {
    PopupFixture f;
    PausePopup& pause = f.AddScenePopup<PausePopup>(true);
    pause.GetComponent<UIAnimation>()->isChild = false;
    f.manager.Init();
    f.manager.ShowPopup<PausePopup>();
    // The roles are swapped: the popup object starts from zero and the child keeps its scale of 1.
    EXPECT_EQ(ScaleX(pause.GetGameObject()), 0);
    EXPECT_EQ(ScaleX(FirstChild(pause)), 1);
    f.host.StepSeconds(0.55);
    EXPECT_EQ(ScaleX(pause.GetGameObject()), 1);
}

// Frames until `done` is set, at most `limit`.
int FramesUntil(engine::HeadlessHost& host, const bool& done, int limit = 120) {
    // Counts from 1, so the result is the number of steps taken. The limit keeps a callback that
    // never comes from looping forever; the -1 then fails the callers' lower bound.
    for (int frame = 1; frame <= limit; ++frame) {
        host.Step();
        if (done) return frame;
    }
    return -1;
}

// The members are initialised in the order they are declared: animation and content both read
// pause, so it has to stay first. The manager isn't initialised here, so a test that goes through
// it calls Init itself.
struct KeyedFixture : PopupFixture {
    PausePopup& pause = AddScenePopup<PausePopup>(true);
    UIAnimation& animation = *pause.GetComponent<UIAnimation>();
    engine::GameObject& content = FirstChild(pause);

    // A paused tween kept for replay, as the scene prepares them.
    void Prepare(const char* id, float toX, float seconds, float delay = 0) {
        // Without SetAutoKill(false) the tween would be gone after its first run and couldn't be
        // rewound or replayed. Pause keeps it from starting before its key is played.
        engine::Tweens()
            .LocalMoveX(content, toX, seconds)
            .SetDelay(delay)
            .SetId(id)
            .SetAutoKill(false)
            .SetUnscaled()
            .Pause();
    }
    float X() const { return content.GetTransform().LocalPosition().x; }
};

TEST(UIAnimation, ShowKeyPlaysThePreparedTweensAndCompletesAfterDurationShow) {
    KeyedFixture f;
    f.animation.showKey = "PauseIn";
    f.Prepare("PauseIn", 300, 0.2f, 0.1f);
    // 10 frames are 0.167 s, longer than the 0.1 s delay, so a tween that wasn't paused would have
    // moved by now.
    f.host.Step(10);
    EXPECT_EQ(f.X(), 0) << "prepared tweens wait for the show";

    bool done = false;
    f.animation.Show([&done] { done = true; });
    EXPECT_EQ(ScaleX(f.content), 1) << "a keyed show does not scale";
    // The prepared tween ends after 0.1 + 0.2 = 0.3 s, but the callback comes at about 30 frames,
    // 0.5 s: the show's own duration decides, not the tween's length.
    int frames = FramesUntil(f.host, done);
    EXPECT_GE(frames, 29);
    EXPECT_LE(frames, 31);
    EXPECT_EQ(f.X(), 300);

    // A plain hide rewinds the show tweens, delay included, so the next show plays them again.
    f.animation.Hide();
    EXPECT_EQ(f.X(), 0);
    f.host.StepSeconds(0.3);
    f.animation.Show();
    // 3 frames are 0.05 s, half of the 0.1 s delay. If the rewind had skipped the delay, x would
    // already have moved.
    f.host.Step(3);
    EXPECT_EQ(f.X(), 0) << "waiting out its delay again";
    f.host.StepSeconds(0.3);
    EXPECT_EQ(f.X(), 300);
}

TEST(UIAnimation, HideKeyPlaysItsTweensThenRewindsThemWithTheShowTweens) {
    KeyedFixture f;
    f.animation.showKey = "PauseIn";
    f.animation.hideKey = "PauseOut";
    f.Prepare("PauseIn", 300, 0.2f);
    // Moves y while the show tween moves x, so each key's effect can be read on its own axis.
    engine::Tweens().LocalMoveY(f.content, 900, 0.1f).SetId("PauseOut").SetAutoKill(false).SetUnscaled().Pause();
    f.animation.Show();
    f.host.StepSeconds(0.55);
    EXPECT_EQ(f.X(), 300);

    bool done = false;
    // Neither the start nor the end of the y tween, so a callback that never ran can't pass the
    // check below.
    float yWhenDone = -1;
    f.animation.Hide([&] {
        done = true;
        yWhenDone = f.content.GetTransform().LocalPosition().y;
    });
    EXPECT_EQ(f.X(), 300) << "a keyed hide leaves the show tweens until it ends";
    int frames = FramesUntil(f.host, done);
    // About 15 frames, 0.25 s: the hide's own duration counts here too, although its tween takes
    // only 0.1 s.
    EXPECT_GE(frames, 14);
    EXPECT_LE(frames, 16);
    EXPECT_EQ(yWhenDone, 900) << "the callback runs before the rewind";
    EXPECT_EQ(f.content.GetTransform().LocalPosition(), engine::Vector3::Zero())
        << "then both keys are rewound to their start";
    EXPECT_EQ(ScaleX(f.content), 1) << "a keyed hide does not scale";
}

TEST(UIAnimation, HideKeyOnAPopupDeactivatesItWhenTheEmptyTweenEnds) {
    KeyedFixture f;
    // No tween is prepared under this id, so the key has nothing to move. The hide still has to
    // wait out its time before the popup is switched off.
    f.animation.hideKey = "PauseOut";
    f.manager.Init();
    f.manager.ShowPopup<PausePopup>();
    f.host.StepSeconds(0.6);
    f.manager.HidePopup<PausePopup>();
    // 12 frames are 0.2 s, before the end of the 0.25 s hide; the 4 after them bring it to 0.267
    // s, just past it.
    f.host.Step(12);
    EXPECT_TRUE(f.pause.GetGameObject().ActiveSelf());
    f.host.Step(4);
    EXPECT_FALSE(f.pause.GetGameObject().ActiveSelf());
}

} // namespace
} // namespace game::test
