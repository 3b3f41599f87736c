/*
 * Drives a headless host frame by frame and checks when component hooks run: on creation,
 * activation, disabling, spawning during a frame, destruction, and when an Update throws. The
 * recording component writes its hooks into a journal vector that the test owns, and the test
 * compares that journal between calls to host.Step(). Awake and OnEnable show up as soon as an
 * active object gets its component, unless an AwakeBatch is open. Start, Update and destruction
 * need a Step, so a check placed before it sees the old state.
 */
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/platform/HeadlessHost.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace engine {
namespace {

// Records every hook it hears, with a tag, into a shared journal.
class Recorder : public Component {
public:
    explicit Recorder(std::vector<std::string>& journal, std::string tag = "r")
        : journal_(journal), tag_(std::move(tag)) {}
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

    std::string seenInAwake;
    std::string wiredByBuilder;

private:
    void Note(const char* hook) {
        journal_.push_back(tag_ + "." + hook);
        // The copy is taken in Awake alone, so seenInAwake keeps what a builder had wired by that
        // moment. A later assignment to wiredByBuilder leaves it unchanged.
        if (std::string(hook) == "Awake") seenInAwake = wiredByBuilder;
    }
    std::vector<std::string>& journal_;
    std::string tag_;
};

TEST(LifecycleTest, HooksRunInOrderAcrossFrames) {
    std::vector<std::string> journal; // outlives the host, whose objects write to it
    HeadlessHost host;
    GameObject& object = host.GetScene().CreateObject("a");
    object.AddComponent<Recorder>(journal);
    EXPECT_EQ(journal, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));

    host.Step();
    host.Step();
    // Two Steps give one Start and two Updates: Start comes just before the first Update, in the
    // same frame, and is not repeated.
    EXPECT_EQ(journal, (std::vector<std::string>{"r.Awake", "r.OnEnable", "r.Start", "r.Update", "r.Update"}));

    journal.clear();
    object.SetActive(false);
    host.Step();
    object.SetActive(true);
    host.Step();
    // The Step spent inactive adds no Update. Coming back runs OnEnable but neither Awake nor
    // Start again, since those belong to the component's first activation.
    EXPECT_EQ(journal, (std::vector<std::string>{"r.OnDisable", "r.OnEnable", "r.Update"}));

    journal.clear();
    Handle<GameObject> handle(object);
    // The object still gets its Update in the frame that destroys it, and OnDisable comes before
    // OnDestroy. The handle empties only once that Step has run.
    host.GetScene().Destroy(object);
    EXPECT_TRUE(handle) << "destroy is deferred to the end of the frame";
    host.Step();
    EXPECT_FALSE(handle);
    EXPECT_EQ(journal, (std::vector<std::string>{"r.Update", "r.OnDisable", "r.OnDestroy"}));
}

// Creates a child with a Recorder from inside its own Update, to test objects that appear while
// the scene is being updated.
class Spawner : public Component {
public:
    explicit Spawner(std::vector<std::string>& journal) : journal_(journal) {}
    void Update() override {
        // Without this guard the second Step would make another child, and its hooks would spoil
        // the expected journal.
        if (spawned_) return;
        spawned_ = true;
        GetGameObject().GetScene().CreateObject("child").AddComponent<Recorder>(journal_, "new");
    }

private:
    std::vector<std::string>& journal_;
    bool spawned_ = false;
};

TEST(LifecycleTest, ComponentMadeDuringUpdateStartsNextFrame) {
    std::vector<std::string> journal; // outlives the host, whose objects write to it
    HeadlessHost host;
    host.GetScene().CreateObject("spawner").AddComponent<Spawner>(journal);
    host.Step();
    // The child awakes and is enabled within the frame that made it, but that frame gives it no
    // Start or Update.
    EXPECT_EQ(journal, (std::vector<std::string>{"new.Awake", "new.OnEnable"}));
    host.Step();
    EXPECT_EQ(journal, (std::vector<std::string>{"new.Awake", "new.OnEnable", "new.Start", "new.Update"}));
}

TEST(LifecycleTest, BuilderReferencesAreInPlaceBeforeAwake) {
    std::vector<std::string> journal; // outlives the host, whose objects write to it
    HeadlessHost host;
    Recorder* recorder = nullptr;
    {
        // While the batch is in scope the new component's Awake is held back, and the end of the
        // block lets it run. That is why a field set after AddComponent is already visible in
        // Awake.
        Scene::AwakeBatch batch(host.GetScene());
        recorder = &host.GetScene().CreateObject("wired").AddComponent<Recorder>(journal);
        recorder->wiredByBuilder = "set";
        EXPECT_TRUE(journal.empty());
    }
    EXPECT_EQ(recorder->seenInAwake, "set");
}

TEST(LifecycleTest, InactiveObjectAwakesOnFirstActivation) {
    std::vector<std::string> journal; // outlives the host, whose objects write to it
    HeadlessHost host;
    GameObject& parent = host.GetScene().CreateObject("parent");
    parent.SetActive(false);
    // The child itself is never deactivated. Its parent's state alone makes ActiveInHierarchy
    // false and holds back Awake until the parent is switched on.
    GameObject& child = host.GetScene().CreateObject("child", &parent.GetTransform());
    child.AddComponent<Recorder>(journal);
    EXPECT_FALSE(child.ActiveInHierarchy());
    host.Step();
    EXPECT_TRUE(journal.empty());

    parent.SetActive(true);
    EXPECT_TRUE(child.ActiveInHierarchy());
    EXPECT_EQ(journal, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
}

TEST(LifecycleTest, DisabledComponentSkipsUpdateButKeepsObjectAlive) {
    std::vector<std::string> journal; // outlives the host, whose objects write to it
    HeadlessHost host;
    Recorder& r = host.GetScene().CreateObject("a").AddComponent<Recorder>(journal);
    host.Step();
    journal.clear();
    // Disabling the component alone gives the same journal as deactivating its object: no Update
    // in the middle frame, then OnEnable and one Update, with no second Start.
    r.SetEnabled(false);
    host.Step();
    r.SetEnabled(true);
    host.Step();
    EXPECT_EQ(journal, (std::vector<std::string>{"r.OnDisable", "r.OnEnable", "r.Update"}));
}

TEST(LifecycleTest, DestroyingParentDestroysChildrenAndHandlesEmpty) {
    std::vector<std::string> journal;
    HeadlessHost host;
    GameObject& parent = host.GetScene().CreateObject("parent");
    GameObject& child = host.GetScene().CreateObject("child", &parent.GetTransform());
    child.AddComponent<Recorder>(journal);
    Handle<GameObject> childHandle(child);
    Handle<Recorder> recorder(child.GetComponent<Recorder>());
    // Only the parent is named here. The empty handles and the object count of zero show that the
    // child and its component went with it.
    host.GetScene().Destroy(parent);
    host.Step();
    EXPECT_FALSE(childHandle);
    EXPECT_FALSE(recorder);
    EXPECT_EQ(host.GetScene().ObjectCount(), 0u);
    EXPECT_EQ(journal.back(), "r.OnDestroy");
}

class Thrower : public Component {
public:
    void Update() override { throw std::runtime_error("boom"); }
};

class Counter : public Component {
public:
    int updates = 0;
    void Update() override { ++updates; }
};

TEST(LifecycleTest, FailingUpdateIsLoggedAndOthersStillRun) {
    HeadlessHost host;
    LogCapture log;
    host.GetScene().CreateObject("bad").AddComponent<Thrower>();
    Counter& counter = host.GetScene().CreateObject("good").AddComponent<Counter>();
    // The throwing component sits on the object created first, yet the counter reaches 2, so an
    // exception from one Update does not end the frame for the others.
    host.Step(2);
    EXPECT_EQ(counter.updates, 2);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Update of a component on \"bad\" failed: boom"));
}

TEST(LifecycleTest, FindObjectOfTypeSkipsInactiveAndDestroyed) {
    HeadlessHost host;
    Scene& scene = host.GetScene();
    GameObject& hidden = scene.CreateObject("hidden");
    hidden.AddComponent<Counter>();
    hidden.SetActive(false);
    EXPECT_EQ(scene.FindObjectOfType<Counter>(), nullptr);
    // The argument widens the search to inactive objects, which the default search passes over.
    EXPECT_NE(scene.FindObjectOfType<Counter>(true), nullptr);

    GameObject& shown = scene.CreateObject("shown");
    Counter& c = shown.AddComponent<Counter>();
    // The hidden Counter was created earlier and still exists, so finding this one shows that the
    // search skips inactive matches and goes on.
    EXPECT_EQ(scene.FindObjectOfType<Counter>(), &c);
    scene.Destroy(shown);
    // No Step runs between Destroy and this search, so the object is filtered out while its
    // removal is still pending.
    EXPECT_EQ(scene.FindObjectOfType<Counter>(), nullptr) << "an object being destroyed is not found";
}

TEST(LifecycleTest, DestroyComponentLeavesObject) {
    HeadlessHost host;
    GameObject& object = host.GetScene().CreateObject("a");
    Counter& counter = object.AddComponent<Counter>();
    Handle<Counter> handle(counter);
    host.GetScene().Destroy(counter);
    host.Step();
    EXPECT_FALSE(handle);
    EXPECT_EQ(object.GetComponent<Counter>(), nullptr);
    // Destroying a component empties its handle and takes it off the object, but the object stays
    // in the scene.
    EXPECT_EQ(host.GetScene().ObjectCount(), 1u);
}

TEST(LifecycleTest, LayersAndTags) {
    HeadlessHost host;
    GameObject& object = host.GetScene().CreateObject("arrow");
    object.SetTag("Arrow");
    object.SetLayer(31);
    EXPECT_TRUE(object.CompareTag("Arrow"));
    EXPECT_EQ(object.Layer(), 31);
}

} // namespace
} // namespace engine
