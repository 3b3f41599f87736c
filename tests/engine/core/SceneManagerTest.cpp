/*
 * Checks that scenes registered by name are swapped at the end of a frame, that objects marked as
 * persistent outlive the swap, and that a prefab builds each copy anew. Scenes and prefabs are
 * both given as builder lambdas that create objects in the scene they receive.
 */
#include "engine/core/SceneManager.h"
#include "engine/core/Prefab.h"
#include "engine/core/Scene.h"
#include "engine/platform/HeadlessHost.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

class Marker : public Component {};

TEST(SceneManagerTest, LoadAtEndOfFrameKeepsPersistentObjects) {
    HeadlessHost host;
    SceneManager& scenes = host.GetEngine().Scenes();
    scenes.Register("A", [](Scene& scene) { scene.CreateObject("fromA").AddComponent<Marker>(); });
    scenes.Register("B", [](Scene& scene) { scene.CreateObject("fromB"); });
    std::vector<std::string> unloaded;
    scenes.AddSceneUnloadedListener([&](const std::string& name) { unloaded.push_back(name); });
    // This variant runs A's builder before it returns, so fromA can be found below without a Step.
    scenes.LoadSceneNow("A");

    GameObject& keeper = host.GetScene().CreateObject("keeper");
    GameObject& keeperChild = host.GetScene().CreateObject("keeperChild", &keeper.GetTransform());
    DontDestroyOnLoad(keeperChild); // marks its root
    Handle<GameObject> fromA(host.GetScene().FindObject("fromA"));
    ASSERT_TRUE(fromA);

    scenes.LoadScene("B");
    EXPECT_TRUE(fromA) << "the load waits for the end of the frame";
    host.Step();
    EXPECT_FALSE(fromA);
    EXPECT_NE(host.GetScene().FindObject("keeper"), nullptr);
    EXPECT_NE(host.GetScene().FindObject("keeperChild"), nullptr);
    EXPECT_NE(host.GetScene().FindObject("fromB"), nullptr);
    // The listener hears the name of the scene that was left, once, and nothing about B.
    EXPECT_EQ(unloaded, (std::vector<std::string>{"A"}));
    EXPECT_EQ(scenes.ActiveSceneName(), "B");
}

TEST(SceneManagerTest, UnknownSceneIsLoggedAndIgnored) {
    HeadlessHost host;
    LogCapture log;
    host.GetEngine().Scenes().LoadScene("Nowhere");
    host.Step();
    // The log is read after a whole frame, so the error may come from the call or from the load at
    // the frame's end.
    EXPECT_TRUE(log.Contains(LogLevel::Error, "no scene named \"Nowhere\""));
}

// Shows when Awake ran: sizeInAwake is 2 if the builder had finished, 0 if Awake came before the
// assignment, and -1 if it did not run.
class Sized : public Component {
public:
    float sizeInAwake = -1;
    float size = 0;
    void Awake() override { sizeInAwake = size; }
};

TEST(PrefabTest, CopiesAreBuiltAnewAndAwokenAfterTheBuild) {
    HeadlessHost host;
    Prefab prefab("Arrow", [](GameObject& root) {
        root.SetTag("Arrow");
        root.AddComponent<Sized>().size = 2;
        root.GetScene().CreateObject("body", &root.GetTransform()).GetTransform().SetLocalPosition({0, 1, 0});
    });
    Transform& parent = host.GetScene().CreateObject("parent").GetTransform();
    parent.SetPosition({5, 0, 0});
    GameObject& a = prefab.Instantiate(host.GetScene(), {1, 0, 0}, Quaternion::Identity(), &parent);
    GameObject& b = prefab.Instantiate(host.GetScene(), {2, 0, 0}, Quaternion::Identity());
    EXPECT_EQ(a.GetComponent<Sized>()->sizeInAwake, 2);
    EXPECT_NE(a.GetComponent<Sized>(), b.GetComponent<Sized>());
    // The parent stands at x = 5, so a result of 1 rather than 6 shows that Instantiate takes a
    // world position.
    EXPECT_EQ(a.GetTransform().Position().x, 1);
    EXPECT_EQ(a.GetTransform().Parent(), &parent);
    EXPECT_EQ(a.Name(), "Arrow");
    EXPECT_EQ(a.GetTransform().ChildCount(), 1);
    // The body's local y of 1 under a root at y = 0 gives a world y of 1.
    EXPECT_EQ(a.GetTransform().GetChild(0)->Position().y, 1);
}

} // namespace
} // namespace engine
