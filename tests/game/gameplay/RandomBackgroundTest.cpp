/*
 * Checks how a backdrop chooses its depth and picture: first the mapping from ratio to depth on a
 * bare component, then the choice over many seeds in a running host, then an empty list. The tests
 * with a host fill in the fields before stepping it, since the picture is chosen during that step.
 */
#include "game/gameplay/RandomBackground.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/platform/HeadlessHost.h"
#include "engine/render/SpriteRenderer.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace game {
namespace {

struct BackdropFixture {
    // Members are built in declaration order: the host, the object in its scene, then the
    // components on it.
    explicit BackdropFixture(uint32_t seed = 1) : host(engine::HeadlessHost::Options{.seed = seed}) {}
    engine::HeadlessHost host;
    engine::GameObject& object = host.GetScene().CreateObject("Background");
    engine::SpriteRenderer& renderer = object.AddComponent<engine::SpriteRenderer>();
    RandomBackground& backdrop = object.AddComponent<RandomBackground>();
};

TEST(RandomBackgroundTest, DepthFollowsTheSongHeldToItsRange) {
    RandomBackground backdrop;
    backdrop.range = {10, 30};
    struct Case {
        float ratio, depth;
    };
    // Inside the range depth is linear: 0.25 gives 10 + 0.25 * 20 = 15. Ratios beyond it are held,
    // 1.7 to 30 and -0.2 to 10.
    for (const Case& c : {Case{0, 10}, Case{0.5f, 20}, Case{0.25f, 15}, Case{1, 30}, Case{1.7f, 30}, Case{-0.2f, 10}})
        EXPECT_FLOAT_EQ(backdrop.DepthAt(c.ratio), c.depth) << c.ratio;
}

TEST(RandomBackgroundTest, ShowsOneOfItsPicturesAndKeepsXAndY) {
    std::set<std::string> seen;
    // Both pictures must turn up over the 40 seeds, so a choice stuck on one fails.
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        BackdropFixture f(seed);
        f.backdrop.texture = {"forest", "neon-grid"};
        // Runs downwards, so a depth that starts from the smaller number would fail.
        f.backdrop.range = {60, 40};
        f.object.GetTransform().SetPosition({2, 5, 0});
        f.host.Step();
        ASSERT_NE(f.renderer.GetSprite(), nullptr);
        seen.insert(f.renderer.GetSprite()->path);
        const engine::Vector3 position = f.object.GetTransform().Position();
        EXPECT_FLOAT_EQ(position.x, 2);
        EXPECT_FLOAT_EQ(position.y, 5);
        EXPECT_FLOAT_EQ(position.z, 60) << "no level: the start of the range";
    }
    EXPECT_EQ(seen, (std::set<std::string>{"Backgrounds/forest.svg", "Backgrounds/neon-grid.svg"}));
}

TEST(RandomBackgroundTest, AnEmptyListIsLoggedAndLeavesTheSprite) {
    BackdropFixture f;
    engine::SpriteRef before = engine::MakeSprite("Art/diamond.svg", {64, 64});
    f.renderer.SetSprite(before);
    engine::LogCapture log;
    f.host.Step();
    EXPECT_EQ(f.renderer.GetSprite(), before);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "background: "));
}

} // namespace
} // namespace game
