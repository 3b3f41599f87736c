/*
 * Steers the hero with simulated finger drags and checks how far it moves sideways. Travel is
 * measured after the smoothed finger has caught up, scaled by screen width and limited by a clamp
 * on both sides. Steering needs a running hero that is neither dead nor past its win, and a press
 * that did not begin on a button. Since a drag at the wrong moment must leave x unchanged, several
 * tests also steer successfully to show that the input itself works.
 */
#include "HeroFixture.h"

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

namespace game::test {
namespace {

// A drag of d pixels moves the hero d × (1080 / width) × speed / 20 units once the smoothed
// finger has caught up.
float ExpectedTravel(float pixels, float screenWidth) {
    // 100 pixels on a 540 pixel wide screen count as 200, which gives 200 × kSpeed / 20 = 10 ×
    // kSpeed; on 1080 pixels the same drag gives 5 × kSpeed.
    return pixels * (Character::ReferenceScreenWidth / screenWidth) * HeroFixture::kSpeed / Character::SmoothingRate;
}

TEST(CharacterSteeringTest, ADragMovesTheHeroScaledToA1080PixelWideScreen) {
    struct Case {
        float screenWidth;
    };
    float travelOn1080 = 0;
    // The 1080 case has to run first, because the 540 case is compared with the travel it stores.
    for (Case c : {Case{1080}, Case{540}}) {
        SCOPED_TRACE(c.screenWidth);
        HeroFixture f(c.screenWidth);
        f.hero->Run();
        const float start = f.HeroX();
        f.Drag({200, 1200}, {300, 1200}, 6);
        const float travel = f.HeroX() - start;
        EXPECT_NEAR(travel, ExpectedTravel(100, c.screenWidth), 0.01f);
        if (c.screenWidth == 1080)
            travelOn1080 = travel;
        else
            EXPECT_NEAR(travel, 2 * travelOn1080, 0.01f) << "twice as far per pixel on half the width";
    }
}

TEST(CharacterSteeringTest, ALongDragStopsAtTheClamp) {
    HeroFixture f;
    f.hero->Run();
    f.Drag({100, 1200}, {1000, 1200}, 4);
    // The finger comes down again at x = 100 after ending at 1000. That jump between two drags
    // must not steer the hero back, or it would leave the clamp.
    f.Drag({100, 1200}, {1000, 1200}, 4);
    EXPECT_EQ(f.HeroX(), HeroFixture::kClamp);
    f.Drag({1000, 1200}, {0, 1200}, 3);
    f.Drag({1000, 1200}, {0, 1200}, 3);
    EXPECT_EQ(f.HeroX(), -HeroFixture::kClamp);
}

TEST(CharacterSteeringTest, AStillFingerDoesNotMoveTheHeroAndAMovedOneComesToRest) {
    HeroFixture f;
    f.hero->Run();
    f.Input().QueuePointerDown({700, 1000});
    f.host.Step(30);
    EXPECT_EQ(f.HeroX(), 0.0f) << "pressed and held still";

    f.Input().QueuePointerMove({900, 1000});
    f.host.Step(30); // half a second with the finger still at its new place
    const float rested = f.HeroX();
    EXPECT_GT(rested, 0.0f);
    f.host.Step(30);
    EXPECT_NEAR(f.HeroX(), rested, 1e-4f) << "the smoothed finger caught up: the hero stands";
}

TEST(CharacterSteeringTest, NoSteeringBeforeRunAfterWinOrWhileDead) {
    HeroFixture f;
    f.Drag({200, 1200}, {800, 1200}, 5);
    EXPECT_EQ(f.HeroX(), 0.0f) << "not running yet";

    f.hero->Run();
    f.hero->isDead = true;
    f.Drag({200, 1200}, {800, 1200}, 5);
    EXPECT_EQ(f.HeroX(), 0.0f) << "dead";

    // Clearing the flag on the same hero shows that death alone blocked the drag, and the drag
    // that follows gives the win an offset to remove.
    f.hero->isDead = false;
    f.Drag({200, 1200}, {400, 1200}, 5);
    ASSERT_GT(f.HeroX(), 0.0f);
    f.hero->Win();
    f.host.StepSeconds(0.6);
    EXPECT_NEAR(f.HeroX(), 0.0f, 1e-5f) << "the win walks the hero to the origin";
    f.Drag({200, 1200}, {800, 1200}, 5);
    EXPECT_NEAR(f.HeroX(), 0.0f, 1e-5f) << "input is off after the win";
}

TEST(CharacterSteeringTest, APressOnAButtonDoesNotSteerButOneOnTheRoadDoes) {
    HeroFixture f;
    engine::Scene& scene = f.host.GetScene();
    engine::Canvas* canvas = nullptr;
    {
        // The batch lives only for this block, so it is closed before the hero runs and the first
        // frame is stepped.
        engine::Scene::AwakeBatch batch(scene);
        canvas = &scene.CreateObject("Canvas").AddComponent<engine::Canvas>();
        engine::GameObject& pause = scene.CreateObject("Pause", &canvas->GetGameObject().GetTransform());
        auto& rect = pause.AddComponent<engine::RectTransform>();
        // With anchors, pivot and position all at the origin, the button covers x from 0 to 1080
        // and y from 0 to 300 in canvas units, so the press at {100, 150} below falls inside it.
        rect.SetAnchors({0, 0}, {0, 0});
        rect.SetPivot({0, 0});
        rect.SetSizeDelta({1080, 300});
        rect.SetAnchoredPosition({0, 0});
        pause.AddComponent<engine::Image>();
        pause.AddComponent<engine::Button>();
    }
    f.hero->Run();
    f.host.Step();
    const engine::Vector2 onButton = canvas->CanvasToScreen({100, 150});
    f.Drag(onButton, onButton + engine::Vector2{400, 0}, 5);
    EXPECT_EQ(f.HeroX(), 0.0f) << "the drag started on the pause button";

    f.Drag({100, 900}, {500, 900}, 5);
    EXPECT_GT(f.HeroX(), 0.0f) << "a press on the road steers again";
}

} // namespace
} // namespace game::test
