/*
 * Drives the focus navigator with queued keys, pad buttons, stick moves and taps, then checks
 * which widget holds the frame, what was clicked and how far a list scrolled. Input takes effect
 * only when the host steps, so the press helpers queue one event and step once before a test looks
 * at the result. Rectangles are in canvas units with y growing upwards, so a larger y is higher on
 * the screen. While no frame is shown, the first key only reveals it, which is why the tests spend
 * one press before they count moves.
 */
#include "engine/ui/FocusNavigator.h"

#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RecyclingScrollList.h"

#include "UiFixture.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace engine::test {
namespace {

// A canvas of named buttons that counts their clicks, pressed by keys and the gamepad.
struct FocusFixture : UiFixture {
    // Each button counts into its own entry here through a reference, and a std::map keeps
    // references to its entries valid while more are added.
    std::map<std::string, int> clicks;

    // Looking up clicks[name] creates the entry at zero, so a button that is never pressed still
    // appears when a test loops over the counts. Two buttons of one name would share a counter.
    Button& Add(const std::string& name, Rect rect, Transform* parent = nullptr) {
        return MakeButton(name, rect, clicks[name], parent);
    }
    void Press(Key key) {
        host.GetInput().QueueKeyDown(key);
        host.Step();
    }
    void Press(PadButton button) {
        host.GetInput().QueuePadDown(button);
        host.Step();
    }
    FocusNavigator& Focus() { return EventSystem::Current()->Focus(); }
    // "(none)" stands both for no focused widget and for a focus whose frame is hidden. A test
    // that must tell the two apart asks Focus().Focused() itself.
    std::string Focused() {
        Selectable* widget = Focus().Focused();
        return widget && Focus().IsShown() ? widget->GetGameObject().Name() : "(none)";
    }
};

// Three rows: a wide title button, a row of three, and one button low on the left.
void AddMenu(FocusFixture& f) {
    f.Add("Title", {200, 1600, 680, 150});
    f.Add("Right", {700, 1000, 200, 150}); // made before its row's others: screen order is by place
    f.Add("Left", {100, 1000, 200, 150});
    // Ten units higher than its neighbours, yet still in their row: sorting by y alone would put
    // Middle ahead of Left in the Tab order.
    f.Add("Middle", {400, 1010, 200, 150});
    f.Add("Low", {100, 300, 200, 150});
}

TEST(FocusNavigatorTest, TabWalksTheButtonsInScreenOrderAndWraps) {
    FocusFixture f;
    AddMenu(f);
    f.host.Step();
    EXPECT_EQ(f.Focused(), "(none)") << "no frame before a key is used";
    f.Press(Key::Tab);
    EXPECT_EQ(f.Focused(), "Title") << "the first key shows the frame on the first button";
    std::vector<std::string> walked;
    // There are five buttons and the walk starts on Title, so the fifth press has to wrap from Low
    // back to it.
    for (int i = 0; i < 5; ++i) {
        f.Press(Key::Tab);
        walked.push_back(f.Focused());
    }
    EXPECT_EQ(walked, (std::vector<std::string>{"Left", "Middle", "Right", "Low", "Title"}));
    f.Press(Key::BackTab);
    EXPECT_EQ(f.Focused(), "Low");
    f.Press(Key::BackTab);
    EXPECT_EQ(f.Focused(), "Right");
    for (const auto& [name, count] : f.clicks) EXPECT_EQ(count, 0) << name << ": moving the focus presses nothing";
}

TEST(FocusNavigatorTest, ArrowsDpadAndStickGoToTheNearestButtonThatWay) {
    FocusFixture f;
    AddMenu(f);
    f.Press(Key::Down); // shows the frame on Title
    struct Step {
        std::string how;
        std::string expected;
    };
    // Each row of the table below must use one of these names, since any other text queues nothing
    // and runs no step.
    auto press = [&f](const std::string& how) {
        if (how == "down")
            f.Press(Key::Down);
        else if (how == "up")
            f.Press(Key::Up);
        else if (how == "left")
            f.Press(Key::Left);
        else if (how == "right")
            f.Press(Key::Right);
        else if (how == "pad-right")
            f.Press(PadButton::Right);
        else if (how == "pad-down")
            f.Press(PadButton::Down);
        else if (how == "stick-left") {
            // Mostly left with a slight upward lean, so the larger axis has to decide the
            // direction.
            f.host.GetInput().QueueStick({-0.9f, 0.1f});
            f.host.Step();
            f.host.Step(); // held out: one push only
        } else if (how == "stick-rest") {
            // Letting the stick return to the centre must not move the focus, so the rows using it
            // expect the same button as before.
            f.host.GetInput().QueueStick({0, 0});
            f.host.Step();
        }
    };
    // The rows form one path: each starts on the button where the last one ended, so inserting or
    // reordering rows changes what later ones should expect. The first leaves Title, whose middle
    // is at x 540; Middle is centred at 500, only 40 aside, while Right at 800 is 260 away and
    // Left at 200 is 340 away.
    const Step steps[] = {
        {"down", "Middle"},                                                // straight below the title's middle
        {"left", "Left"},        {"left", "Left"},                         // nothing further left: it stays
        {"pad-right", "Middle"}, {"right", "Right"},  {"pad-down", "Low"}, // the only one below, whatever the column
        {"up", "Left"},                                                    // the nearest above, in its column
        {"stick-rest", "Left"},  {"right", "Middle"}, {"stick-left", "Left"}, {"stick-rest", "Left"}, {"up", "Title"},
    };
    for (const Step& step : steps) {
        press(step.how);
        EXPECT_EQ(f.Focused(), step.expected) << "after " << step.how;
    }
}

TEST(FocusNavigatorTest, ReturnAndAPressTheFocusedButtonEscapeAndBTheTopmostCancel) {
    FocusFixture f;
    Button& back = f.Add("Back", {50, 1700, 200, 120});
    back.SetCancel(true);
    f.Add("Play", {400, 900, 300, 150});
    Button& hidden = f.Add("Hidden", {400, 500, 300, 150});
    // It stays active and lies below Play, so Tab from Play would land here if the flag were
    // ignored.
    hidden.SetFocusable(false);
    f.Press(Key::Return);
    EXPECT_EQ(f.Focused(), "Back") << "the first key only shows the frame";
    EXPECT_EQ(f.clicks["Back"], 0);
    f.Press(Key::Tab);
    EXPECT_EQ(f.Focused(), "Play") << "a button that is not focusable is passed over";
    f.Press(Key::Tab);
    EXPECT_EQ(f.Focused(), "Back");
    f.Press(Key::Tab);
    // The count belongs to the class and not to this fixture, so the test measures its growth from
    // here instead of expecting exactly 2.
    const int64_t clicks = EventSystem::ClickCount();
    f.Press(Key::Return);
    f.Press(PadButton::A);
    EXPECT_EQ(f.clicks["Play"], 2);
    EXPECT_EQ(EventSystem::ClickCount(), clicks + 2) << "a press by key counts as a click";

    // A popup over the page: its Close is the topmost cancel, the page's Back is out of reach.
    GameObject& popup = f.MakeRect("Popup", {0, 0, 1080, 1920});
    // Nothing marks this object as a popup: an Image over the whole canvas, half transparent or
    // not, is what covers the page beneath.
    popup.AddComponent<Image>().SetColor(Color::Black().WithAlpha(0.5f));
    f.Add("Close", {400, 400, 280, 120}, &popup.GetTransform()).SetCancel(true);
    // The last focus was on Play, yet Escape clicks Close: the cancel flag picks the button, not
    // the frame.
    f.Press(Key::Escape);
    EXPECT_EQ(f.clicks["Close"], 1);
    EXPECT_EQ(f.clicks["Back"], 0);
    popup.SetActive(false);
    f.Press(PadButton::B);
    EXPECT_EQ(f.clicks["Back"], 1) << "with the popup gone the page's Back is on top";
    back.SetInteractable(false);
    f.Press(Key::Escape);
    EXPECT_EQ(f.clicks["Back"], 1) << "a cancel that cannot be pressed is not pressed";
}

TEST(FocusNavigatorTest, APopupTakesTheFocusAndGivesItBackWhenItCloses) {
    FocusFixture f;
    f.Add("Shop", {100, 1200, 300, 150});
    f.Add("Settings", {600, 1200, 300, 150});
    // Both buttons share one y, so the order is from left to right: the first Tab shows the frame
    // on Shop, the second moves to Settings.
    f.Press(Key::Tab);
    f.Press(Key::Tab);
    ASSERT_EQ(f.Focused(), "Settings");

    GameObject& popup = f.MakeRect("Popup", {0, 0, 1080, 1920});
    popup.AddComponent<Image>().SetColor(Color::Black().WithAlpha(0.5f));
    f.Add("Music", {400, 1000, 280, 120}, &popup.GetTransform());
    f.Add("Close", {400, 600, 280, 120}, &popup.GetTransform());
    // No key is queued, so the step itself has to notice that Settings is covered and hand the
    // focus over.
    f.host.Step();
    EXPECT_EQ(f.Focused(), "Music") << "the covered button lost the focus to the popup's first";
    f.Press(Key::Down);
    EXPECT_EQ(f.Focused(), "Close");
    // The first Up returns to Music; the second would reach the page's buttons at y 1200 if the
    // popup did not hold the focus in.
    f.Press(Key::Up);
    f.Press(Key::Up);
    EXPECT_EQ(f.Focused(), "Music") << "the buttons under the popup cannot be reached";

    popup.SetActive(false);
    f.host.Step();
    EXPECT_EQ(f.Focused(), "Settings") << "back on the button the popup covered";
}

TEST(FocusNavigatorTest, ThePointerHidesTheFrameAndTheNextKeyShowsItWhereItWas) {
    FocusFixture f;
    AddMenu(f);
    f.Press(Key::Tab);
    f.Press(Key::Tab);
    ASSERT_EQ(f.Focused(), "Left");
    f.TapCanvas({10, 10}); // on no button
    EXPECT_EQ(f.Focused(), "(none)");
    EXPECT_EQ(f.Focus().Focused()->GetGameObject().Name(), "Left") << "kept, only hidden";
    f.Press(Key::Right);
    EXPECT_EQ(f.Focused(), "Left") << "the first key after the pointer shows the frame, moves nothing";
    f.Press(Key::Right);
    EXPECT_EQ(f.Focused(), "Middle");
}

TEST(FocusNavigatorTest, MovingPastTheItemsInSightScrollsTheListOn) {
    FocusFixture f;
    // The viewport is 1000 units high and a row takes 250, so item 4 is the first that can be
    // reached only by scrolling.
    GameObject& viewport = f.MakeRect("List", {240, 400, 600, 1000});
    viewport.AddComponent<Image>().SetColor(Color::Clear());
    viewport.AddComponent<RectMask>();
    RecyclingScrollList& list = viewport.AddComponent<RecyclingScrollList>();
    list.itemTemplate = MakePrefab("Row", [](GameObject& root) {
        root.AddComponent<RectTransform>();
        // The button is a child of the row's root, which is why focusedItem climbs to the parent
        // to find the view that fill was given.
        GameObject& button = root.GetScene().CreateObject("Item", &root.GetTransform());
        auto& rect = button.AddComponent<RectTransform>();
        rect.SetSizeDelta({400, 180});
        button.AddComponent<Image>();
        button.AddComponent<Button>();
    });
    std::map<const GameObject*, int> shown; // view -> item index it shows
    // Views are reused as the list scrolls, so each fill overwrites the index its view showed
    // before.
    list.fill = [&shown](int index, GameObject& view) { shown[&view] = index; };
    list.itemHeight = [](int) { return 250.0f; };
    // The template and callbacks are set first because the list needs them to build and fill its
    // views once it has a count.
    list.SetItemCount(20);
    f.host.Step();
    auto focusedItem = [&f, &shown]() {
        Selectable* widget = f.Focus().Focused();
        return widget ? shown[&widget->GetTransform().Parent()->GetGameObject()] : -1;
    };
    f.Press(Key::Down); // shows the frame on item 0
    ASSERT_EQ(focusedItem(), 0);
    for (int i = 1; i <= 6; ++i) {
        f.Press(Key::Down);
        EXPECT_EQ(focusedItem(), i) << "one item per press, also past the four in sight";
    }
    EXPECT_GT(list.Position(), 0);
    const float itemTop = list.ItemStart(6);
    // The sight runs from Position() to Position() + 1000, so the item's far edge, 250 past its
    // start, must not exceed that; the extra half unit allows for rounding.
    EXPECT_LE(itemTop + 250 - list.Position(), 1000.5f) << "the focused item is wholly in sight";
    for (int i = 5; i >= 0; --i) {
        f.Press(Key::Up);
        EXPECT_EQ(focusedItem(), i);
    }
    // Moving back up must scroll all the way to the start, not just until item 0 is partly in
    // sight.
    EXPECT_FLOAT_EQ(list.Position(), 0);
    f.Press(Key::Up);
    EXPECT_EQ(focusedItem(), 0) << "at the start nothing is above";
}

} // namespace
} // namespace engine::test
