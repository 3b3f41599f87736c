#include "engine/ui/RecyclingScrollList.h"

#include "engine/ui/RectMask.h"
#include "tests/engine/ui/UiFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace engine::test {
namespace {

// What the fill callback wrote into a view.
class ItemTag : public Component {
public:
    int index = -1;
    int fills = 0;
};

// A list in the canvas rectangle (40, 400) .. (1040, 1400): 1000 units along either axis, on
// a 1080 x 1920 screen (one pixel per canvas unit). Items are 100 units plus 10 of spacing
// unless the size callback says otherwise; each view has a button counting clicks.
struct ListFixture : UiFixture {
    RecyclingScrollList* list = nullptr;
    int fillCalls = 0;
    int clicks = 0;

    explicit ListFixture(RecyclingScrollList::Axis axis = RecyclingScrollList::Axis::Vertical) {
        GameObject& object = MakeRect("List", {40, 400, 1000, 1000});
        object.AddComponent<Image>().SetColor(Color::White().WithAlpha(0));
        object.AddComponent<RectMask>();
        list = &object.AddComponent<RecyclingScrollList>();
        list->axis = axis;
        list->spacing = 10;
        list->itemTemplate = MakePrefab("Item", [this](GameObject& root) {
            root.AddComponent<RectTransform>();
            root.AddComponent<Image>();
            root.AddComponent<Button>().onClick.AddListener([this] { ++clicks; });
            root.AddComponent<ItemTag>();
        });
        list->fill = [this](int index, GameObject& view) {
            ++fillCalls;
            auto* tag = view.GetComponent<ItemTag>();
            tag->index = index;
            ++tag->fills;
        };
        list->itemHeight = [](int) { return 100.0f; };
        list->itemWidth = [](int) { return 100.0f; };
        host.Step();
    }

    // The item each live view shows, checked against the view's place in the list.
    std::vector<int> ShownItems() {
        std::vector<int> shown;
        for (int i = 0; i < list->ItemCount(); ++i)
            if (GameObject* view = list->ViewAt(i)) {
                EXPECT_EQ(view->GetComponent<ItemTag>()->index, i) << "view of item " << i << " filled for another";
                shown.push_back(i);
            }
        return shown;
    }

    Rect ViewRect(int index) { return list->ViewAt(index)->GetComponent<RectTransform>()->CanvasRect(); }

    // Presses at a canvas point, moves by `delta` in equal steps over `frames` frames, and
    // releases there unless told to hold.
    void Drag(Vector2 from, Vector2 delta, int frames, bool release = true) {
        host.GetInput().QueuePointerDown(Screen(from));
        host.Step();
        for (int f = 1; f <= frames; ++f) {
            const float share = static_cast<float>(f) / static_cast<float>(frames);
            host.GetInput().QueuePointerMove(Screen({from.x + delta.x * share, from.y + delta.y * share}));
            host.Step();
        }
        if (!release) return;
        host.GetInput().QueuePointerUp(Screen(from + delta));
        host.Step();
    }

    void Wheel(Vector2 at, Vector2 notches) {
        host.GetInput().QueuePointerMove(Screen(at));
        host.GetInput().QueueWheel(notches);
        host.Step();
    }
};

TEST(RecyclingScrollListTest, ShowsOnlyTheItemsInSightAndFillsEachForItsIndex) {
    ListFixture f;
    f.list->SetItemCount(500);
    // 1000 units hold items 0..9 (item 9 starts at 990).
    EXPECT_EQ(f.ShownItems(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(f.fillCalls, 10);
    EXPECT_EQ(f.ViewRect(0), (Rect{40, 1300, 1000, 100})); // top of the list, across its width
    EXPECT_EQ(f.ViewRect(1), (Rect{40, 1190, 1000, 100}));
    EXPECT_FLOAT_EQ(f.list->MaxPosition(), 500 * 110 - 10 - 1000);

    f.list->SetPosition(2205); // items 20 (2200..2300) to 29 (3190..3290)
    EXPECT_EQ(f.ShownItems().front(), 20);
    EXPECT_EQ(f.ShownItems().back(), 29);
    EXPECT_EQ(f.ViewRect(20), (Rect{40, 1305, 1000, 100})); // 5 units above the top, cut by the mask
}

TEST(RecyclingScrollListTest, ReusesViewsWhileScrollingThroughTheWholeList) {
    ListFixture f;
    f.list->SetItemCount(500);
    int created = f.list->CreatedViewCount();
    for (float position = 0; position <= f.list->MaxPosition(); position += 37) {
        f.list->SetPosition(position);
        ASSERT_LE(f.list->LiveViewCount(), 11) << "at " << position;
        f.ShownItems();
    }
    EXPECT_LE(f.list->CreatedViewCount(), 11);
    EXPECT_GE(f.list->CreatedViewCount(), created);
    // Each item came into sight once, in order: one fill each.
    EXPECT_EQ(f.fillCalls, 500);
}

// Items kept ready beyond each end of the sight: filled before they scroll in, hidden by the
// mask, and still one fill per item in a pass through the whole list.
TEST(RecyclingScrollListTest, ItemsKeptReadyBeyondTheSightAreFilledBeforeTheyShow) {
    ListFixture f;
    f.list->readyAhead = 2;
    f.list->SetItemCount(500);
    EXPECT_EQ(f.ShownItems(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11})) << "nothing before item 0";
    EXPECT_GE(f.ViewRect(11).y + f.ViewRect(11).height, 0);
    EXPECT_LT(f.ViewRect(11).y + f.ViewRect(11).height, 400) << "below the list's rectangle: out of sight";
    f.list->SetPosition(2205);
    EXPECT_EQ(f.ShownItems().front(), 18);
    EXPECT_EQ(f.ShownItems().back(), 31);
    f.list->SetPosition(0);
    f.fillCalls = 0;
    for (float position = 0; position <= f.list->MaxPosition(); position += 37) f.list->SetPosition(position);
    EXPECT_EQ(f.fillCalls, 500 - 12) << "each item filled once as it came near, the first ones were already";
}

// A hard flick each way (200 units a frame, under two items): every item that comes into the
// list's rectangle in a frame was filled in an earlier one, so its frame makes nothing new.
TEST(RecyclingScrollListTest, FlickedItemsComeIntoSightFilledInAnEarlierFrame) {
    ListFixture f;
    f.list->readyAhead = 2;
    std::vector<int> filledInFrame(500, -1);
    int frame = 0;
    f.list->fill = [&](int index, GameObject&) { filledInFrame[static_cast<size_t>(index)] = frame; };
    f.list->SetItemCount(500);
    std::vector<bool> wasInSight(500, false);
    int cameIntoSight = 0;
    auto stepAndCheck = [&] {
        ++frame;
        f.host.Step();
        for (int i = 0; i < 500; ++i) {
            GameObject* view = f.list->ViewAt(i);
            const Rect rect = view ? f.ViewRect(i) : Rect{};
            const bool inSight = view && rect.y < 1400 && rect.y + rect.height > 400;
            if (inSight && !wasInSight[static_cast<size_t>(i)]) {
                ++cameIntoSight;
                EXPECT_LT(filledInFrame[static_cast<size_t>(i)], frame) << "item " << i << " in frame " << frame;
            }
            wasInSight[static_cast<size_t>(i)] = inSight;
        }
    };
    for (float direction : {1.0f, -1.0f}) {
        const Vector2 from{540, direction > 0 ? 500.0f : 1300.0f};
        f.host.GetInput().QueuePointerDown(f.Screen(from));
        stepAndCheck();
        for (int step = 1; step <= 4; ++step) {
            f.host.GetInput().QueuePointerMove(
                f.Screen({from.x, from.y + direction * 200.0f * static_cast<float>(step)}));
            stepAndCheck();
        }
        f.host.GetInput().QueuePointerUp(f.Screen({from.x, from.y + direction * 800}));
        for (int coast = 0; coast < 240; ++coast) stepAndCheck();
    }
    EXPECT_GT(cameIntoSight, 40) << "the flicks brought many items into sight, both ways";
    EXPECT_LT(f.list->Position(), 100) << "the second flick came back";
}

TEST(RecyclingScrollListTest, RefillFillsTheViewsInSightAgainAndANewCountStartsOver) {
    ListFixture f;
    f.list->SetItemCount(30);
    f.list->SetPosition(550);
    const std::vector<int> shown = f.ShownItems();
    const int before = f.fillCalls;

    f.list->RefillVisible();
    EXPECT_EQ(f.fillCalls - before, static_cast<int>(shown.size()));
    EXPECT_EQ(f.ShownItems(), shown);
    EXPECT_FLOAT_EQ(f.list->Position(), 550);

    f.list->SetItemCount(4);
    EXPECT_FLOAT_EQ(f.list->Position(), 0);
    EXPECT_FLOAT_EQ(f.list->MaxPosition(), 0); // 430 units fit without scrolling
    EXPECT_EQ(f.ShownItems(), (std::vector<int>{0, 1, 2, 3}));
    for (int i = 0; i < 4; ++i) EXPECT_GE(f.list->ViewAt(i)->GetComponent<ItemTag>()->fills, 1);
    EXPECT_EQ(f.list->LiveViewCount(), 4);

    f.list->SetItemCount(0);
    EXPECT_EQ(f.list->LiveViewCount(), 0);
}

TEST(RecyclingScrollListTest, DragMovesTheItemsWithThePointerAndClicksNothing) {
    ListFixture f;
    f.list->SetItemCount(100);
    f.host.Step();
    // Hold still after moving, so no fling is left when the finger comes up.
    f.Drag({500, 900}, {0, 300}, 10, false);
    EXPECT_TRUE(f.list->IsDragging());
    EXPECT_NEAR(f.list->Position(), 300, 0.01f);
    f.host.Step(30);
    f.host.GetInput().QueuePointerUp(f.Screen({500, 1200}));
    f.host.Step(30);
    EXPECT_NEAR(f.list->Position(), 300, 1.0f);
    EXPECT_EQ(f.clicks, 0) << "a press that turned into a drag clicked the item under it";

    // A tap that does not move still clicks the item.
    f.TapCanvas({500, 900});
    EXPECT_EQ(f.clicks, 1);
}

TEST(RecyclingScrollListTest, FlingCarriesOnAfterReleaseAndSlowsToAStop) {
    ListFixture f;
    f.list->SetItemCount(500);
    f.host.Step();
    f.Drag({500, 600}, {0, 600}, 6);
    const float released = f.list->Position();
    ASSERT_GT(f.list->Velocity(), 1000);
    float last = released, lastSpeed = f.list->Velocity();
    ASSERT_TRUE(f.host.StepUntil(
        [&] {
            EXPECT_GE(f.list->Position(), last);
            EXPECT_LE(f.list->Velocity(), lastSpeed);
            last = f.list->Position();
            lastSpeed = f.list->Velocity();
            return f.list->Velocity() == 0;
        },
        600));
    EXPECT_GT(f.list->Position(), released + 500);
    EXPECT_LE(f.list->LiveViewCount(), 11);
}

TEST(RecyclingScrollListTest, OverscrollIsBoundedAndSpringsBackToTheEnd) {
    ListFixture f;
    f.list->SetItemCount(50);
    f.host.Step();
    // Pulling the start down by 600 stretches the list, less and less, to at most 150.
    f.Drag({500, 700}, {0, -600}, 20, false);
    EXPECT_LT(f.list->Position(), 0);
    EXPECT_GE(f.list->Position(), -f.list->maxOverscroll);
    EXPECT_GT(f.list->Position(), -580) << "an overscroll should meet resistance";
    f.host.GetInput().QueuePointerUp(f.Screen({500, 100}));
    f.host.Step();
    ASSERT_TRUE(f.host.StepUntil([&] { return f.list->Position() == 0 && f.list->Velocity() == 0; }, 60));

    // A hard fling towards the end stops within the overscroll and settles on the end.
    f.list->SetPosition(f.list->MaxPosition() - 200);
    f.Drag({500, 500}, {0, 800}, 4);
    float furthest = 0;
    ASSERT_TRUE(f.host.StepUntil(
        [&] {
            furthest = std::max(furthest, f.list->Position());
            return f.list->Position() == f.list->MaxPosition() && f.list->Velocity() == 0;
        },
        180));
    EXPECT_GT(furthest, f.list->MaxPosition());
    EXPECT_LE(furthest, f.list->MaxPosition() + f.list->maxOverscroll);
}

TEST(RecyclingScrollListTest, WheelScrollsByStepsOverTheListOnlyAndStopsAtTheEnds) {
    ListFixture f;
    f.list->SetItemCount(50);
    f.host.Step();
    struct Case {
        Vector2 at;
        float notches;
        float expected;
    };
    const Case cases[] = {
        {{500, 900}, -2, 240},                           // towards the user: on towards the end
        {{500, 900}, 1, 120},     {{500, 200}, -3, 120}, // below the list: nothing
        {{500, 900}, 5, 0},                              // not past the start
        {{500, 900}, -100, 4490},                        // nor past the end (50 * 110 - 10 - 1000)
    };
    for (const Case& c : cases) {
        f.Wheel(c.at, {0, c.notches});
        EXPECT_FLOAT_EQ(f.list->Position(), c.expected) << c.notches << " notches at y " << c.at.y;
    }
}

TEST(RecyclingScrollListTest, HorizontalListRunsLeftToRightWithItsOwnWidths) {
    ListFixture f(RecyclingScrollList::Axis::Horizontal);
    f.list->itemWidth = [](int index) { return index % 2 == 0 ? 200.0f : 300.0f; };
    f.list->SetItemCount(20);
    EXPECT_EQ(f.ViewRect(0), (Rect{40, 400, 200, 1000}));
    EXPECT_EQ(f.ViewRect(1), (Rect{250, 400, 300, 1000}));
    EXPECT_FLOAT_EQ(f.list->ItemStart(4), 2 * 520);
    EXPECT_FLOAT_EQ(f.list->ContentLength(), 10 * 520 - 10);
    f.host.Step();

    // Dragging to the left moves on through the items.
    f.Drag({900, 900}, {-400, 0}, 10, false);
    EXPECT_NEAR(f.list->Position(), 400, 0.01f);
    EXPECT_EQ(f.ShownItems(), (std::vector<int>{1, 2, 3, 4, 5})); // 210..510 to 1250..1450 in 400..1400
    f.host.GetInput().QueuePointerUp(f.Screen({500, 900}));
    f.host.Step();
}

TEST(RecyclingScrollListTest, APopupOverTheListTakesThePressAndTheWheel) {
    ListFixture f;
    f.list->SetItemCount(50);
    GameObject& popup = f.MakeRect("Popup", {0, 0, 1080, 1920});
    popup.AddComponent<Image>();
    f.host.Step();
    f.Drag({500, 600}, {0, 500}, 10);
    f.Wheel({500, 900}, {0, -2});
    f.host.Step(30);
    EXPECT_FLOAT_EQ(f.list->Position(), 0);
}

TEST(RecyclingScrollListTest, TheMaskHidesAndShieldsTheCutPartOfAView) {
    ListFixture f;
    f.list->SetItemCount(50);
    f.list->SetPosition(50); // item 0 spans 1350..1450: its upper half is above the list
    f.host.Step();
    f.TapCanvas({500, 1420}); // on item 0, outside the list
    EXPECT_EQ(f.clicks, 0);
    f.TapCanvas({500, 1370}); // on item 0, inside the list
    EXPECT_EQ(f.clicks, 1);
}

} // namespace
} // namespace engine::test
