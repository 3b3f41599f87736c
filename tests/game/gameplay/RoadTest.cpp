/*
 * Steps a headless engine frame by frame and checks the material offset that the road scrolls,
 * through start, pause, resume and a time scale of zero.
 */
#include "game/gameplay/Road.h"

#include "engine/platform/HeadlessHost.h"

#include <gtest/gtest.h>

namespace game {
namespace {

TEST(RoadTest, OffsetScrollsOnGameTimeAndContinuesAfterAPause) {
    engine::HeadlessHost host;
    engine::GameObject& object = host.GetScene().CreateObject("road");
    engine::BodyRenderer& body = object.AddComponent<engine::BodyRenderer>(engine::BodyShape::Quad);
    Road& road = object.AddComponent<Road>();
    host.Step(10);
    EXPECT_EQ(body.DrawnMaterial().MainTextureOffset().y, 0.0f) << "still until started";

    // Sixty steps make one second of game time here, so a speed of 0.5 gives 0.5. The last 120
    // steps add 1.0 and end at 1.5, with no catching up for the stopped stretches.
    road.SetSpeed(0.5f);
    host.Step(60);
    EXPECT_NEAR(body.DrawnMaterial().MainTextureOffset().y, 0.5f, 1e-4f);
    road.Pause();
    host.Step(60);
    EXPECT_NEAR(body.DrawnMaterial().MainTextureOffset().y, 0.5f, 1e-4f);
    road.Resume();
    host.GetEngine().Time().SetTimeScale(0);
    host.Step(60);
    EXPECT_NEAR(body.DrawnMaterial().MainTextureOffset().y, 0.5f, 1e-4f) << "a paused game freezes the road";
    host.GetEngine().Time().SetTimeScale(1);
    host.Step(120);
    EXPECT_NEAR(body.DrawnMaterial().MainTextureOffset().y, 1.5f, 1e-4f);
}

} // namespace
} // namespace game
