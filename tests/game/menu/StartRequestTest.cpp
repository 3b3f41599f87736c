/*
 * Checks how long a pending start request lives: it outlasts a scene load but ends with the host
 * it was made under.
 */
#include "game/menu/StartRequest.h"

#include "engine/core/SceneManager.h"
#include "engine/platform/HeadlessHost.h"

#include <gtest/gtest.h>

namespace game {
namespace {

TEST(StartRequestTest, ARequestWaitsAcrossSceneLoadsAndIsGoneWithItsHost) {
    {
        engine::HeadlessHost host;
        host.GetEngine().Scenes().Register("Menu", [](engine::Scene&) {});
        EXPECT_FALSE(PendingStartRequest());
        PendingStartRequest() = StartRequest{"Laser Lagoon", DifficultType::Hard};
        host.GetEngine().Scenes().LoadSceneNow("Menu");
        ASSERT_TRUE(PendingStartRequest());
        EXPECT_EQ(PendingStartRequest()->songName, "Laser Lagoon");
    }
    // Created after the first host's scope has closed, so the two never overlap.
    engine::HeadlessHost next;
    EXPECT_FALSE(PendingStartRequest()) << "what the last run left is not the next run's";
}

} // namespace
} // namespace game
