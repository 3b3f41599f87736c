/*
 * Drives the path from queued pointer input through the hit test to the widgets. Input is queued
 * in screen pixels and takes effect when the host steps a frame; the topmost target under the
 * pointer decides which widget is meant, and a click needs a press and a release that belong
 * together. Most tests tap in canvas units through the fixture, while those that care about the
 * moment between press and release queue and step by hand. The last ones cover the listener list
 * and the helpers that click a widget by name or position.
 */
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "support/UiTest.h"

#include "UiFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace engine::test {
namespace {

TEST(EventSystem, TapClicksOnlyTheTopmostButton) {
    UiFixture f;
    int back = 0, front = 0, other = 0;
    f.MakeButton("Back", {100, 100, 400, 400}, back);
    f.MakeButton("Front", {200, 200, 100, 100}, front);
    f.MakeButton("Other", {600, 100, 100, 100}, other);
    // The point lies inside both Back (100 to 500) and Front (200 to 300). Front was made later
    // and is drawn above, so it alone gets the click.
    f.TapCanvas({250, 250});
    EXPECT_EQ(front, 1);
    EXPECT_EQ(back, 0);
    f.TapCanvas({150, 150}); // only the back button is there
    EXPECT_EQ(back, 1);
    EXPECT_EQ(front, 1);
    EXPECT_EQ(other, 0);
}

TEST(EventSystem, ChildDrawnAboveItsParentTakesTheTap) {
    UiFixture f;
    int panel = 0, close = 0;
    Button& panelButton = f.MakeButton("Panel", {0, 0, 500, 500}, panel);
    f.MakeButton("Close", {400, 400, 100, 100}, close, &panelButton.GetTransform());
    // Close covers the panel's upper corner. The click stops at the child and is not passed on to
    // the parent button as well.
    f.TapCanvas({450, 450});
    EXPECT_EQ(close, 1);
    EXPECT_EQ(panel, 0);
}

TEST(EventSystem, PopupBackgroundBlocksTheButtonBehindIt) {
    UiFixture f;
    int play = 0;
    f.MakeButton("Play", {400, 800, 300, 120}, play);
    GameObject& popup = f.MakeRect("Popup", {0, 0, 1080, 1920});
    Image& background = popup.AddComponent<Image>();
    background.SetColor(Color::Black().WithAlpha(0)); // invisible, still catches the pointer
    f.TapCanvas({500, 850});
    EXPECT_EQ(play, 0);

    // Stepped by hand because the tap takes two frames, and the press can be asked about only
    // between them; the second step delivers the release and leaves no press open.
    f.host.Tap(f.Screen({500, 850}));
    f.host.Step();
    EXPECT_TRUE(EventSystem::Current()->PointerWentDownOverUi()) << "the press landed on the popup";
    f.host.Step();

    background.SetRaycastTarget(false);
    f.TapCanvas({500, 850});
    EXPECT_EQ(play, 1) << "a background that is no raycast target lets taps through";
    popup.SetActive(false);
    // Made a target again, so that only the popup's inactivity can explain why the next tap gets
    // through.
    background.SetRaycastTarget(true);
    f.TapCanvas({500, 850});
    EXPECT_EQ(play, 2) << "an inactive popup blocks nothing";
}

TEST(EventSystem, InactiveDisabledAndNonInteractableButtonsIgnoreTaps) {
    UiFixture f;
    int clicks = 0, dimmedClicks = 0;
    Button& button = f.MakeButton("Play", {100, 100, 200, 200}, clicks);
    button.onDimmedClick.AddListener([&dimmedClicks] { ++dimmedClicks; });
    GameObject& object = button.GetGameObject();

    button.SetInteractable(false);
    f.TapCanvas({200, 200});
    EXPECT_EQ(dimmedClicks, 1) << "a dimmed button hears of the tap, to say why it does nothing";
    button.SetInteractable(true);
    object.SetActive(false);
    f.TapCanvas({200, 200});
    object.SetActive(true);
    button.SetEnabled(false);
    // Dimmed as well as disabled: if being disabled were ignored, this tap would raise the dimmed
    // count to 2.
    button.SetInteractable(false);
    f.TapCanvas({200, 200});
    button.SetInteractable(true);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(dimmedClicks, 1) << "an inactive or disabled one hears nothing";

    button.SetEnabled(true);
    f.TapCanvas({200, 200});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(dimmedClicks, 1);
}

TEST(EventSystem, ClickNeedsDownAndUpOnTheSameWidget) {
    UiFixture f;
    int a = 0, b = 0;
    f.MakeButton("A", {0, 0, 100, 100}, a);
    f.MakeButton("B", {200, 0, 100, 100}, b);
    Input& input = f.host.GetInput();

    input.QueuePointerDown(f.Screen({50, 50}));
    f.host.Step();
    // The move and the release arrive together in the frame after the press, so the target has to
    // be looked up again for the release and not kept from the press.
    input.QueuePointerMove(f.Screen({250, 50}));
    input.QueuePointerUp(f.Screen({250, 50}));
    f.host.Step();
    EXPECT_EQ(a + b, 0) << "pressed on A, released on B";

    // Both events wait in the queue for a single step; reading only the pointer's state at the end
    // of the frame would miss this tap.
    input.QueuePointerDown(f.Screen({250, 50}));
    input.QueuePointerUp(f.Screen({250, 50}));
    f.host.Step();
    EXPECT_EQ(b, 1) << "down and up within one frame is a tap";
}

// A press that moves farther than the drag threshold (10 units of the reference canvas, on
// any window) before its release is a drag: the button it started and ended on is not
// clicked. Moves are in canvas units; each case is pressed on a fresh button.
TEST(EventSystem, APressThatMovesPastTheDragThresholdClicksNothing) {
    struct Case {
        const char* name;
        Vector2 screen;
        std::vector<Vector2> moves; // one per frame, canvas units from the press
        bool sameFrame;             // every move and the release in the frame of the press
        bool clicks;
    };
    // The greatest distance from the press decides, not the last one: out to 40 and back to 0 is a
    // drag. The diagonal is sqrt(7.2^2 + 9.6^2) = 12. On the half-size window 11 units are only
    // 5.5 pixels, so a limit measured in pixels would wrongly let that case click.
    const Case cases[] = {
        {"a 9-unit wobble", {1080, 1920}, {{6, 0}, {9, 0}}, false, true},
        {"an 11-unit drag", {1080, 1920}, {{5, 0}, {11, 0}}, false, false},
        {"a diagonal of 12", {1080, 1920}, {{7.2f, 9.6f}}, false, false},
        {"out and back", {1080, 1920}, {{40, 0}, {0, 0}}, false, false},
        {"a drag inside one frame", {1080, 1920}, {{60, 0}, {2, 0}}, true, false},
        {"9 units on a half-size window", {540, 960}, {{9, 0}}, false, true},
        {"11 units on a half-size window", {540, 960}, {{11, 0}}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UiFixture f(c.screen);
        int clicks = 0;
        f.MakeButton("Buy", {100, 100, 300, 300}, clicks);
        Input& input = f.host.GetInput();
        const Vector2 press{200, 200};
        input.QueuePointerDown(f.Screen(press));
        // Skipped for the one-frame case, whose press, moves and release then all reach the event
        // system in the single step after the loop.
        if (!c.sameFrame) f.host.Step();
        for (Vector2 move : c.moves) {
            input.QueuePointerMove(f.Screen({press.x + move.x, press.y + move.y}));
            if (!c.sameFrame) f.host.Step();
        }
        // Asked before the release. In the one-frame case nothing has been processed yet, so no
        // drag can be known even though the press will turn out to be one.
        EXPECT_EQ(EventSystem::PressIsDrag(), !c.clicks && !c.sameFrame);
        input.QueuePointerUp(f.Screen({press.x + c.moves.back().x, press.y + c.moves.back().y}));
        f.host.Step();
        EXPECT_EQ(clicks, c.clicks ? 1 : 0);
        // A fresh press must start measuring from zero; a drag mark left over from before would
        // swallow this click.
        f.TapCanvas(press);
        EXPECT_EQ(clicks, c.clicks ? 2 : 1) << "the next press is a tap again";
    }
}

TEST(EventSystem, ButtonMadeNonInteractableWhilePressedIsNotClicked) {
    UiFixture f;
    int clicks = 0;
    Button& button = f.MakeButton("Claim", {0, 0, 100, 100}, clicks);
    f.host.Tap(f.Screen({50, 50}));
    f.host.Step();
    // The press has been taken and the release is still to come, so the button's state must be
    // checked again when the click is due.
    button.SetInteractable(false);
    f.host.Step();
    EXPECT_EQ(clicks, 0);
}

TEST(EventSystem, TapOnALabelReachesItsButton) {
    UiFixture f;
    int clicks = 0;
    Button& button = f.MakeButton("Buy", {0, 0, 300, 100}, clicks);
    Text& price = f.MakeRect("Price", {0, 0, 300, 100}, &button.GetTransform()).AddComponent<Text>();
    // Makes the label the topmost target, so the tap hits the text first and has to find its way
    // up to the parent button.
    price.SetRaycastTarget(true);
    f.TapCanvas({150, 50});
    EXPECT_EQ(clicks, 1);
}

TEST(EventSystem, PointerWentDownOverUiOnlyInThePressFrameAndOverATarget) {
    UiFixture f;
    int clicks = 0;
    f.MakeButton("Pause", {0, 1800, 120, 120}, clicks);
    EventSystem& events = *EventSystem::Current();

    f.host.Tap(f.Screen({60, 1860}));
    f.host.Step();
    EXPECT_TRUE(events.PointerWentDownOverUi());
    f.host.Step();
    EXPECT_FALSE(events.PointerWentDownOverUi()) << "the release frame is no press";

    // The pause button spans 0 to 120 by 1800 to 1920, so nothing catches a pointer at this point.
    f.host.Tap(f.Screen({540, 900}));
    f.host.Step();
    EXPECT_FALSE(events.PointerWentDownOverUi()) << "a press on the open road steers the hero";
    f.host.Step();
}

TEST(Toggle, NotifiesOncePerChangeOfState) {
    UiFixture f;
    GameObject& object = f.MakeRect("Music", {0, 0, 200, 100});
    // The tap at the end of the test lands beside the check mark, on this image, which is what
    // gives the toggle an area to hit.
    object.AddComponent<Image>();
    Toggle& toggle = object.AddComponent<Toggle>();
    Image& mark = f.MakeRect("Check", {0, 0, 50, 50}, &object.GetTransform()).AddComponent<Image>();
    toggle.graphic = &mark;
    std::vector<bool> changes;
    toggle.onValueChanged.AddListener([&changes](bool on) { changes.push_back(on); });

    toggle.SetIsOn(true); // already on
    EXPECT_TRUE(changes.empty());
    toggle.SetIsOn(false);
    toggle.SetIsOn(false);
    EXPECT_EQ(changes, (std::vector<bool>{false}));
    EXPECT_FALSE(mark.Enabled()) << "the check mark shows the state";

    // Changes the state and the mark but calls no listener, so the list of changes keeps its
    // single entry.
    toggle.SetIsOnWithoutNotify(true);
    EXPECT_TRUE(toggle.IsOn());
    EXPECT_TRUE(mark.Enabled());
    EXPECT_EQ(changes.size(), 1u);

    f.TapCanvas({100, 50});
    f.TapCanvas({100, 50});
    // The toggle was on before the taps, so they add off and then on to the one change recorded
    // earlier.
    EXPECT_EQ(changes, (std::vector<bool>{false, false, true}));
}

TEST(UiEvent, ListenersMayRemoveThemselvesAndAddOthersWhileRunning) {
    UiEvent<> event;
    std::vector<int> calls;
    int once = 0;
    // The listener captures the id by reference, because the id is known only once AddListener has
    // returned, which is before the first Invoke.
    once = event.AddListener([&] {
        calls.push_back(1);
        event.RemoveListener(once);
        event.AddListener([&] { calls.push_back(3); });
    });
    event.AddListener([&] { calls.push_back(2); });
    // The first listener removes itself while the list is being run. The second must still be
    // called, and the one just added must not be.
    event.Invoke();
    EXPECT_EQ(calls, (std::vector<int>{1, 2})) << "a listener added while running waits for the next call";
    event.Invoke();
    // The second call adds only 2 and 3: the first listener is gone and its addition has joined at
    // the end.
    EXPECT_EQ(calls, (std::vector<int>{1, 2, 2, 3}));
    EXPECT_EQ(event.ListenerCount(), 2);
}

TEST(UiTest, ClickButtonByNameGoesThroughTheHitTest) {
    UiFixture f;
    int play = 0;
    f.MakeButton("Play", {400, 800, 300, 120}, play);
    EXPECT_TRUE(::test::UiTest::ClickButton(f.host, "Play"));
    EXPECT_EQ(play, 1);

    // Made after Play and as large as the whole canvas, so it lies above the button and its image
    // takes the pointer.
    GameObject& popup = f.MakeRect("Popup", {0, 0, 1080, 1920});
    popup.AddComponent<Image>();
    int close = 0;
    f.MakeButton("Close", {900, 1700, 100, 100}, close, &popup.GetTransform());
    // The button exists and is active, but the click goes to its place on screen and lands on the
    // popup, so the helper reports failure without calling the handler.
    EXPECT_FALSE(::test::UiTest::ClickButton(f.host, "Play")) << "covered by the popup";
    EXPECT_EQ(play, 1);
    EXPECT_TRUE(::test::UiTest::ClickButton(f.host, "Close"));
    EXPECT_EQ(close, 1);

    // Captured from here on, so that the error searched for below can only come from the unknown
    // name.
    LogCapture log;
    EXPECT_FALSE(::test::UiTest::ClickButton(f.host, "Missing"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "ui: no active button named \"Missing\""));
    EXPECT_TRUE(::test::UiTest::ClickAt(f.host, f.Screen({950, 1750})));
    EXPECT_FALSE(::test::UiTest::ClickAt(f.host, f.Screen({100, 100}))) << "the popup's background is no widget";
}

TEST(UiTest, ClickThatLeavesTheSceneStillCounts) {
    UiFixture f;
    // Registered before the click, since the handler loads this scene by name.
    f.host.GetEngine().Scenes().Register("Menu",
                                         [](Scene& scene) { scene.CreateObject("Canvas").AddComponent<Canvas>(); });
    int clicks = 0;
    Button& home = f.MakeButton("Home", {0, 0, 200, 200}, clicks);
    home.onClick.AddListener([] { Scenes().LoadScene("Menu"); });
    // The handler replaces the scene that holds the button, so the helper must reach its answer
    // without relying on the button still being there.
    EXPECT_TRUE(::test::UiTest::ClickButton(f.host, "Home"));
    EXPECT_EQ(Scenes().ActiveSceneName(), "Menu");
}

TEST(UiTest, FindsTheTopmostOfButtonsWithTheSameName) {
    UiFixture f;
    int lower = 0, upper = 0;
    f.MakeButton("Close", {0, 0, 100, 100}, lower);
    // The two do not overlap; this one counts as topmost because it was made later and is drawn
    // after the first.
    f.MakeButton("Close", {500, 500, 100, 100}, upper);
    EXPECT_TRUE(::test::UiTest::ClickButton(f.host, "Close"));
    EXPECT_EQ(upper, 1);
    EXPECT_EQ(lower, 0);
}

} // namespace
} // namespace engine::test
