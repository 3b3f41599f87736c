/*
 * Exercises the pool through a headless engine: copies of a prefab are spawned, despawned and
 * counted, and a journal records the callbacks they receive. Spawn and Despawn drive the
 * component's callbacks, which append to the journal, so the order of its entries shows when each
 * one ran. Created and available counts tell reuse apart from fresh construction.
 */
#include "engine/pool/Pool.h"
#include "engine/core/Log.h"
#include "engine/platform/HeadlessHost.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

class Effect : public Component, public Poolable {
public:
    // Not owned; the prefab's builder sets it, and both callbacks dereference it without a null
    // check.
    std::vector<std::string>* journal = nullptr;
    void OnSpawn() override {
        // Records the active state at the moment of the call, so the journal proves the copy is
        // already active in the hierarchy when OnSpawn runs.
        journal->push_back(std::string("spawn active=") + (GetGameObject().ActiveInHierarchy() ? "1" : "0"));
    }
    void OnDespawn() override { journal->push_back("despawn"); }
};

struct Fixture {
    // Declared before the host, so it is destroyed after it and the components' pointers stay
    // valid during teardown.
    std::vector<std::string> journal;
    HeadlessHost host;
    // The builder captures this, so a Fixture must not be copied or moved.
    Prefab prefab{"Effect", [this](GameObject& root) { root.AddComponent<Effect>().journal = &journal; }};
};

TEST(PoolTest, DespawnedCopyIsReusedWithCallbacks) {
    Fixture f;
    Pool& pool = f.host.GetEngine().GetPool();
    GameObject& a = pool.Spawn(f.prefab, {1, 2, 3}, Quaternion::Identity());
    EXPECT_EQ(a.GetTransform().Position(), Vector3(1, 2, 3));
    pool.Despawn(a);
    EXPECT_FALSE(a.ActiveSelf());
    GameObject& b = pool.Spawn(f.prefab, {4, 5, 6}, Quaternion::Identity());
    EXPECT_EQ(&a, &b);
    EXPECT_EQ(b.GetTransform().Position(), Vector3(4, 5, 6));
    EXPECT_EQ(pool.CreatedCount(f.prefab), 1);
    EXPECT_EQ(f.journal, (std::vector<std::string>{"spawn active=1", "despawn", "spawn active=1"}));
}

TEST(PoolTest, PrewarmMakesCopiesSoSpawnsCreateNone) {
    Fixture f;
    Pool& pool = f.host.GetEngine().GetPool();
    pool.Prewarm(f.prefab, 4);
    EXPECT_EQ(pool.AvailableCount(f.prefab), 4);
    for (int i = 0; i < 4; ++i) pool.Spawn(f.prefab, {}, Quaternion::Identity());
    EXPECT_EQ(pool.CreatedCount(f.prefab), 4);
    EXPECT_EQ(pool.AvailableCount(f.prefab), 0);
}

TEST(PoolTest, SpawnUnderParentKeepsWorldPlacement) {
    Fixture f;
    Transform& parent = f.host.GetScene().CreateObject("camera").GetTransform();
    parent.SetPosition({0, 10, 0});
    GameObject& a = f.host.GetEngine().GetPool().Spawn(f.prefab, {1, 1, 1}, Quaternion::Identity(), &parent);
    EXPECT_EQ(a.GetTransform().Parent(), &parent);
    // The position is in world space: taken as local under the parent at y = 10, it would read (1,
    // 11, 1).
    EXPECT_EQ(a.GetTransform().Position(), Vector3(1, 1, 1));
}

TEST(PoolTest, DespawnTwiceOrForeignObjectIsLoggedAndIgnored) {
    Fixture f;
    LogCapture log;
    Pool& pool = f.host.GetEngine().GetPool();
    GameObject& a = pool.Spawn(f.prefab, {}, Quaternion::Identity());
    pool.Despawn(a);
    pool.Despawn(a);
    pool.Despawn(f.host.GetScene().CreateObject("stranger"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "is already in the pool"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "did not come from the pool"));
    // One, not two: the repeated Despawn added no second entry.
    EXPECT_EQ(pool.AvailableCount(f.prefab), 1);
}

TEST(PoolTest, SceneLoadForgetsPooledCopies) {
    Fixture f;
    f.host.GetEngine().Scenes().Register("Empty", [](Scene&) {});
    Pool& pool = f.host.GetEngine().GetPool();
    pool.Prewarm(f.prefab, 2);
    f.host.GetEngine().Scenes().LoadScene("Empty");
    f.host.Step();
    EXPECT_EQ(pool.AvailableCount(f.prefab), 0);
    GameObject& fresh = pool.Spawn(f.prefab, {}, Quaternion::Identity());
    EXPECT_TRUE(fresh.ActiveInHierarchy());
    // Two prewarmed plus one fresh: loading a scene empties the available copies but does not
    // reset the created count.
    EXPECT_EQ(pool.CreatedCount(f.prefab), 3);
}

} // namespace
} // namespace engine
