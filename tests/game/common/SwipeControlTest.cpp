// The pager driven by the injected pointer of the headless host: the flick rule at its edges,
// the glide and its snap, the dots, and the grid of a page.
#include "game/common/SwipeControl.h"
#include "game/common/DotPage.h"
#include "game/common/Page.h"

#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/core/Scene.h"
#include "engine/platform/HeadlessHost.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <cmath>

namespace game {
namespace {

constexpr float kScreenWidth = 1080; // pixels, the same as canvas units here
constexpr float kPageWidth = 900;
constexpr float kSpace = 60;

// Makes a child object that has just a RectTransform of the given size; callers add the component
// they need on top.
engine::GameObject& Frame(engine::Scene& scene, const char* name, engine::Transform* parent, engine::Vector2 size) {
    engine::GameObject& object = scene.CreateObject(name, parent);
    object.AddComponent<engine::RectTransform>().SetSizeDelta(size);
    return object;
}

// Three pages of 900 units with 60 between them on a strip, and a dot row.
struct Pager {
    engine::HeadlessHost host;
    SwipeControl* pager = nullptr;
    DotPage* dots = nullptr;
    // Each page the pager announces, in order; the tests look at the last one.
    std::vector<int> selected;

    explicit Pager(double framesPerSecond = 60) {
        host.SetFramesPerSecond(framesPerSecond);
        Build(host.GetScene());
        host.Step(2); // the first page is announced at the end of the pager's first frame
    }

    void Build(engine::Scene& scene) {
        engine::Scene::AwakeBatch batch(scene);
        engine::GameObject& canvas = scene.CreateObject("Canvas");
        canvas.AddComponent<engine::RectTransform>();
        canvas.AddComponent<engine::Canvas>();
        engine::GameObject& view = Frame(scene, "View", &canvas.GetTransform(), {kScreenWidth, 1200});
        engine::GameObject& strip = Frame(scene, "Strip", &view.GetTransform(), {kPageWidth, 1200});
        dots = &Frame(scene, "Dots", &canvas.GetTransform(), {400, 40}).AddComponent<DotPage>();
        dots->image = engine::MakePrefab("Dot", [](engine::GameObject& root) {
            root.AddComponent<engine::RectTransform>().SetSizeDelta({30, 30});
            root.AddComponent<engine::Image>();
        });
        pager = &view.AddComponent<SwipeControl>();
        pager->parent = view.GetComponent<engine::RectTransform>();
        pager->rectTransform = strip.GetComponent<engine::RectTransform>();
        pager->content = &strip;
        pager->space = kSpace;
        pager->dotPage = dots;
        pager->pageSample = engine::MakePrefab("Page", [](engine::GameObject& root) {
            root.AddComponent<engine::RectTransform>().SetSizeDelta({kPageWidth, 1200});
            root.AddComponent<Page>();
        });
        // Connected before Initialize and the first frame, so the announcement of the starting
        // page is recorded too.
        pager->onPageSelected.AddListener([this](int page) { selected.push_back(page); });
        pager->Initialize();
        for (int i = 0; i < 3; ++i) pager->AddNewPage();
    }

    float StripX() { return pager->rectTransform->AnchoredPosition().x; }
    // Later pages lie to the right, so the strip moves left by 960 units a page: 0, -960 and
    // -1920.
    static float PageX(int page) { return -(kPageWidth + kSpace) * static_cast<float>(page); }

    // Press at the screen centre, move by `share` of the screen width in `frames` frames, release.
    void Flick(float share, int frames) {
        const engine::Vector2 from{kScreenWidth / 2, 900};
        host.GetInput().QueuePointerDown(from);
        host.Step();
        // The press takes one frame and the moves frames - 1, so the release comes exactly
        // `frames` frames after the press: 200 frames of 1 ms make a flick of 200 ms.
        for (int f = 1; f < frames; ++f) {
            // Moves in equal parts: with a share of -0.11 the whole way is -118.8 pixels, and
            // halfway through the pointer is at -59.4.
            host.GetInput().QueuePointerMove(
                {from.x + share * kScreenWidth * static_cast<float>(f) / static_cast<float>(frames), from.y});
            host.Step();
        }
        host.GetInput().QueuePointerUp({from.x + share * kScreenWidth, from.y});
        host.Step();
    }
    // Steps until the strip stands still.
    bool Settle() {
        // Still means the same position at two checks in a row. The start value of 1e9 is far from
        // any strip position, so the first check cannot pass, and the lambda is mutable because it
        // keeps `last` between calls. At 1 ms a frame the limit allows three seconds.
        return host.StepUntil(
            [&, last = 1e9f]() mutable {
                const float now = StripX();
                const bool still = now == last;
                last = now;
                return still;
            },
            3000);
    }
};

TEST(SwipeControlTest, OnlyAQuickLongEnoughFlickTurnsAPage) {
    struct Case {
        const char* name;
        float share; // of the screen width; negative: to the left
        int milliseconds;
        int page;
    };
    // The edges are 10 % of the width, 108 pixels, and 300 ms. 11 % is 118.8 pixels and turns the
    // page, 9 % is 97.2 and does not; 15 % is far enough, so there the time alone decides between
    // 299 and 301 ms. The last case is quick and long, but there is no page before the first.
    const Case cases[] = {
        {"quick, 11 % left", -0.11f, 200, 1},      {"quick, 9 % left", -0.09f, 200, 0},
        {"299 ms, 15 % left", -0.15f, 299, 1},     {"301 ms, 15 % left", -0.15f, 301, 0},
        {"right on the first page", 0.2f, 100, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A frame at 60 per second lasts about 16.7 ms, too coarse to tell 299 ms from 301.
        Pager p(1000); // 1 ms frames
        p.Flick(c.share, c.milliseconds);
        // Until the strip rests its position says nothing about the page, so the case ends here if
        // it does not settle.
        ASSERT_TRUE(p.Settle());
        EXPECT_EQ(p.pager->_currentPageIndex, c.page);
        EXPECT_FLOAT_EQ(p.StripX(), Pager::PageX(c.page));
        EXPECT_EQ(p.selected.back(), c.page) << "the glide announces its page";
    }
}

TEST(SwipeControlTest, AFlickTurnsOnePageAndStopsAtTheLast) {
    Pager p(1000);
    // Each flick covers 40 % of the width, four times what is needed, and still turns one page;
    // the third finds no page after the last and stays on 2.
    for (int expected : {1, 2, 2}) {
        p.Flick(-0.4f, 100);
        ASSERT_TRUE(p.Settle());
        EXPECT_EQ(p.pager->_currentPageIndex, expected);
    }
    p.Flick(0.4f, 100);
    ASSERT_TRUE(p.Settle());
    EXPECT_EQ(p.pager->_currentPageIndex, 1);
}

TEST(SwipeControlTest, ASlowDragFollowsThePointerThenGlidesBack) {
    Pager p;
    const engine::Vector2 from{540, 900};
    p.host.GetInput().QueuePointerDown(from);
    p.host.Step();
    // 700 pixels are about 65 % of the width, far enough for a flick, and take the pointer past
    // the left edge to -160. The strip must follow all the same.
    p.host.GetInput().QueuePointerMove({from.x - 700, from.y});
    p.host.Step();
    EXPECT_FLOAT_EQ(p.StripX(), -700.0f) << "the strip follows the pointer";
    // Holds for half a second, past the 300 ms limit, so the release counts as a drag and the
    // strip goes back to page 0.
    p.host.Step(30);
    p.host.GetInput().QueuePointerUp({from.x - 700, from.y});
    p.host.Step();
    ASSERT_TRUE(p.Settle());
    EXPECT_EQ(p.pager->_currentPageIndex, 0);
    EXPECT_FLOAT_EQ(p.StripX(), 0.0f);
}

TEST(SwipeControlTest, TheGlideClosesATenthPerTenthOfASecondAndSnapsWithinTwoUnits) {
    Pager p;
    p.pager->SwipeToPage(2);
    const float target = Pager::PageX(2);
    float gap = std::abs(target - p.StripX());
    // No Step has run since SwipeToPage, so the page is announced when the glide begins, not when
    // it arrives.
    EXPECT_EQ(p.selected.back(), 2);
    int frames = 0;
    // The exact comparison can end the loop because the snap sets the strip to the target itself.
    // From a gap of 1920 units, five sixths are left after each frame: 1600, 1333 and so on, about
    // 2.26 after 37 frames, and the 38th would leave 1.88 and snaps. The limit of 600 frames stops
    // a glide that does not arrive.
    while (p.StripX() != target && frames < 600) {
        p.host.Step();
        ++frames;
        const float now = std::abs(target - p.StripX());
        if (now > 0) {
            EXPECT_NEAR(now, gap * (1 - 10.0f / 60.0f), 0.01f) << "each 1/60 s frame closes a sixth of the gap";
            EXPECT_GT(now, 2.0f) << "a gap of 2 units or less snaps";
        }
        // Each frame is measured against the gap before it, so rounding does not add up over the
        // glide.
        gap = now;
    }
    EXPECT_EQ(p.StripX(), target);
}

TEST(SwipeControlTest, DotsFollowThePageAndSwipingToTheSamePageDoesNothing) {
    Pager p;
    ASSERT_EQ(p.dots->dots.size(), 3u);
    EXPECT_EQ(p.dots->dots[0]->GetColor(), p.dots->choose) << "the first page is announced at start";
    engine::LogCapture log;
    // The pager is already on page 0, so this must return without starting a glide or logging one.
    p.pager->SwipeToPage(0);
    EXPECT_FALSE(log.Contains("Slide"));
    p.pager->SwipeToPage(1);
    EXPECT_TRUE(log.Contains("Slide"));
    EXPECT_EQ(p.dots->dots[1]->GetColor(), p.dots->choose);
    EXPECT_EQ(p.dots->dots[0]->GetColor(), p.dots->unChoose);
    // Called while the glide to page 1 is still under way; with no Step in between, the strip must
    // be at page 2 at once.
    p.pager->GotoPage(2);
    EXPECT_FLOAT_EQ(p.StripX(), Pager::PageX(2)) << "GotoPage jumps";
}

TEST(PageTest, SortChildStartsItsFirstRowOneStepBelowStart) {
    engine::HeadlessHost host;
    engine::Scene& scene = host.GetScene();
    Page& page = Frame(scene, "Page", nullptr, {900, 900}).AddComponent<Page>();
    page.row = 3;
    page.space = {100, -120};
    for (int i = 0; i < 5; ++i) Frame(scene, "Item", &page.GetTransform(), {80, 80});
    page.SortChild();
    // `row` is the number of children in a row. Child i stands at x = (i % 3) * 100 and y = (i / 3
    // + 1) * -120, so child 4 is at (100, -240).
    const engine::Vector2 expected[] = {{0, -120}, {100, -120}, {200, -120}, {0, -240}, {100, -240}};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(
            page.GetTransform().GetChild(i)->GetGameObject().GetComponent<engine::RectTransform>()->AnchoredPosition(),
            expected[i])
            << "child " << i;
}

} // namespace
} // namespace game
