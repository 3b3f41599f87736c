/*
 * Checks how a Singleton is found, created and lost across scene loads, how Injector looks up
 * registered items by type, and two helpers of Utils. Service is in no scene and has to be created
 * on first use, while Placed is put into scene "One", so the two cover both ways an instance can
 * come about. Scene changes go through Fixture::Load, which asks for the load and steps one frame
 * to carry it out.
 */
#include "game/common/Singleton.h"
#include "game/common/Injector.h"
#include "game/common/Utils.h"

#include "engine/core/SceneManager.h"
#include "engine/platform/HeadlessHost.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>

namespace game {
namespace {

class Service : public Singleton<Service> {
public:
    bool reachedItselfInAwake = false;
    // Instance() is called while the object is still being created. The result is kept in a field
    // because the test can look at it only after Instance() has returned.
    void Awake() override { reachedItselfInAwake = &Instance() == this; }
};

class Placed : public Singleton<Placed> {};

struct Fixture {
    engine::HeadlessHost host;
    Fixture() {
        host.GetEngine().Scenes().Register(
            "One", [](engine::Scene& scene) { scene.CreateObject("placed").AddComponent<Placed>(); });
        host.GetEngine().Scenes().Register("Empty", [](engine::Scene&) {});
    }
    void Load(const std::string& name) {
        host.GetEngine().Scenes().LoadScene(name);
        host.Step();
    }
};

TEST(SingletonTest, CreatedOnFirstUseSurvivesSceneLoads) {
    Fixture f;
    f.host.GetEngine().Scenes().LoadSceneNow("Empty");
    EXPECT_FALSE(Service::HasInstance());
    Service& created = Service::Instance();
    EXPECT_TRUE(created.reachedItselfInAwake) << "the instance is cached before its Awake runs";
    EXPECT_EQ(created.GetGameObject().Name(), "Service (Singleton)");
    EXPECT_EQ(&Service::Instance(), &created);
    f.Load("Empty");
    EXPECT_TRUE(Service::HasInstance());
    EXPECT_EQ(&Service::Instance(), &created);
}

TEST(SingletonTest, SceneInstanceIsFoundAndLivesWithItsScene) {
    Fixture f;
    f.host.GetEngine().Scenes().LoadSceneNow("One");
    EXPECT_FALSE(Placed::HasInstance()) << "HasInstance never searches";
    // A Handle rather than a reference: the object is destroyed with its scene below, and the
    // handle can still be asked whether it is alive.
    engine::Handle<Placed> placed(Placed::Instance());
    EXPECT_EQ(placed->GetGameObject().Name(), "placed");
    f.Load("One");
    EXPECT_FALSE(placed) << "it went with its scene";
    EXPECT_FALSE(Placed::HasInstance());
    // The reload placed a fresh object, which Instance() finds by searching; the name without the
    // suffix shows that none was created.
    EXPECT_EQ(Placed::Instance().GetGameObject().Name(), "placed");
    // With no Placed in the scene the search finds nothing, so Instance() creates one and names it
    // after the class.
    f.Load("Empty");
    EXPECT_EQ(Placed::Instance().GetGameObject().Name(), "Placed (Singleton)");
}

class Item : public InjectItem {};
class OtherItem : public InjectItem {};

TEST(InjectorTest, FirstRegisteredWinsUntilDestroyed) {
    engine::HeadlessHost host;
    Item& first = host.GetScene().CreateObject("first").AddComponent<Item>();
    Item& second = host.GetScene().CreateObject("second").AddComponent<Item>();
    EXPECT_EQ(Injector::GetItem<Item>(), &first);
    OtherItem* other = nullptr;
    EXPECT_FALSE(Injector::GetItem(other));
    EXPECT_EQ(other, nullptr);
    host.GetScene().Destroy(first.GetGameObject());
    // The Step carries out the destruction, after which the lookup moves on to the second item.
    host.Step();
    EXPECT_EQ(Injector::GetItem<Item>(), &second);
    // Asking for the base type matches a registered item of a derived class.
    EXPECT_NE(Injector::GetItem<InjectItem>(), nullptr);
}

TEST(UtilsTest, LayerMaskReadsTheSignedBit) {
    engine::HeadlessHost host;
    engine::GameObject& object = host.GetScene().CreateObject("o");
    struct Case {
        int layer;
        int32_t mask;
        bool expected;
    };
    // Layer 31 is the sign bit: masking -1 with it leaves INT32_MIN, which is negative and counts
    // as not set. Layer 30 with the same mask leaves 1 << 30, which is positive and counts as set.
    const Case cases[] = {{0, 1, true},    {0, 2, false},          {5, 1 << 5, true},
                          {31, -1, false}, {31, INT32_MIN, false}, {30, -1, true}};
    for (const Case& c : cases) {
        object.SetLayer(c.layer);
        EXPECT_EQ(Utils::IsInLayerMask(object, c.mask), c.expected) << c.layer << " " << c.mask;
    }
}

TEST(UtilsTest, GetRandomCoversEveryElement) {
    std::vector<int> one{7};
    EXPECT_EQ(Utils::GetRandom(one), 7);
    std::vector<int> three{1, 2, 3};
    std::set<int> seen;
    // If the three elements are equally likely, the chance that 200 draws miss one of them is
    // below 1e-34, so the test does not fail by bad luck.
    for (int i = 0; i < 200; ++i) seen.insert(Utils::GetRandom(three));
    EXPECT_EQ(seen.size(), 3u);
}

} // namespace
} // namespace game
