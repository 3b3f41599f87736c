/*
 * Parses JSON object trees into prefabs, instantiates them in a headless scene and checks the
 * objects, components, errors and log lines that result. The fixture registers two component
 * factories, "Probe" and "Throwing", in the shared ComponentRegistry and takes them out
 * afterwards. Parse looks up the component types and reports malformed input through Loaded; the
 * factories run later, in Instantiate. Types must therefore be registered before Parse, while a
 * fault inside a factory shows up when a copy is made.
 */
#include "engine/assets/JsonPrefab.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/platform/HeadlessHost.h"

#include <gtest/gtest.h>

#include <string>

namespace engine {
namespace {

using Unknown = JsonPrefab::UnknownComponents;

// A component built from its fields, as stage components are.
class Probe : public Component {
public:
    std::string left;
    float speed = 1;
    // Set in Awake and read by the test, because the child count at that moment cannot be seen
    // afterwards.
    bool awokeWithChildren = false;
    // Holds if the children are attached and the factory has filled expectedChildren before Awake
    // runs; a wrong order in either leaves the counts unequal when children are expected.
    void Awake() override { awokeWithChildren = GetTransform().ChildCount() == static_cast<int>(expectedChildren); }
    // Comes from the component's own "children" number, not from the object's "children" array.
    size_t expectedChildren = 0;
};

class JsonPrefabTest : public ::testing::Test {
protected:
    JsonPrefabTest() {
        // Fields left out of the JSON fall back to the values given here, so {"type": "Probe"}
        // alone is enough.
        ComponentRegistry::Register("Probe", [](GameObject& object, const nlohmann::json& fields) {
            Probe& probe = object.AddComponent<Probe>();
            probe.left = fields.value("left", "");
            probe.speed = fields.value("speed", 1.0f);
            probe.expectedChildren = fields.value("children", 0u);
        });
        // at() throws for a key that is not there, so this factory fails whenever the fields have
        // no "missing" member.
        ComponentRegistry::Register("Throwing", [](GameObject&, const nlohmann::json& fields) {
            (void)fields.at("missing").get<int>(); // a careless factory
        });
    }
    // The registry outlives the fixture, so types left in it would leak into later tests. One test
    // removes "Probe" itself, so this call may name a type that is already gone.
    ~JsonPrefabTest() override {
        ComponentRegistry::Unregister("Probe");
        ComponentRegistry::Unregister("Throwing");
    }

    // Owns the scene that receives the copies. A new one for each test keeps the copies of
    // different tests apart.
    HeadlessHost host_;
};

// Covers the members an object may have. "children" appears with two meanings: an array of objects
// on an object, and the number Probe expects inside its component.
constexpr const char* kStage = R"({
  "name": "neon-skyline",
  "tag": "Stage",
  "layer": 3,
  "position": [1, 2, 3],
  "children": [
    { "name": "Skyline", "position": [0, 6, 40], "rotation": [0, 90, 0], "scale": [12, 6, 1] },
    { "name": "Opponent", "active": false,
      "components": [ { "type": "Probe", "left": "pose-left", "speed": 2.5, "children": 1 } ],
      "children": [ { "name": "Shadow" } ] }
  ]
})";

TEST_F(JsonPrefabTest, CopiesCarryTheWholeTreeWithRegisteredComponents) {
    // The second argument names the source in messages; the root keeps the tree's own name, as the
    // next check shows.
    JsonPrefab::Loaded loaded = JsonPrefab::Parse(kStage, "CustomLevel/neon-skyline");
    ASSERT_TRUE(loaded.Ok()) << loaded.error;
    EXPECT_EQ(loaded.prefab->Name(), "neon-skyline");

    GameObject& root = loaded.prefab->Instantiate(host_.GetScene());
    EXPECT_EQ(root.Name(), "neon-skyline");
    EXPECT_EQ(root.Tag(), "Stage");
    EXPECT_EQ(root.Layer(), 3);
    EXPECT_EQ(root.GetTransform().LocalPosition(), Vector3(1, 2, 3));
    // Fatal, because GetChild(0) and GetChild(1) below need both children to exist.
    ASSERT_EQ(root.GetTransform().ChildCount(), 2);

    GameObject& skyline = root.GetTransform().GetChild(0)->GetGameObject();
    EXPECT_EQ(skyline.Name(), "Skyline");
    EXPECT_EQ(skyline.GetTransform().LocalScale(), Vector3(12, 6, 1));
    // Compared by angle, since rounding can make two quaternions for the same rotation differ
    // slightly in their numbers.
    EXPECT_LT(Quaternion::Angle(skyline.GetTransform().LocalRotation(), Quaternion::Euler(0, 90, 0)), 0.01f);
    EXPECT_TRUE(skyline.ActiveSelf());

    GameObject& opponent = root.GetTransform().GetChild(1)->GetGameObject();
    // An inactive object still receives its components and children, as the checks after this one
    // show.
    EXPECT_FALSE(opponent.ActiveSelf());
    Probe* probe = opponent.GetComponent<Probe>();
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->left, "pose-left");
    // 2.5 is exact in binary, so the float can be compared without a tolerance.
    EXPECT_EQ(probe->speed, 2.5f);
    EXPECT_EQ(opponent.GetTransform().GetChild(0)->GetGameObject().Name(), "Shadow");

    // Each copy is built anew.
    GameObject& second = loaded.prefab->Instantiate(host_.GetScene());
    EXPECT_NE(&second, &root);
    EXPECT_NE(second.GetTransform().GetChild(1)->GetGameObject().GetComponent<Probe>(), probe);
}

TEST_F(JsonPrefabTest, ComponentsAreAwokenOnceTheirChildrenExist) {
    JsonPrefab::Loaded loaded = JsonPrefab::Parse(
        R"({"components": [{"type": "Probe", "children": 2}], "children": [{"name": "a"}, {"name": "b"}]})", "x");
    ASSERT_TRUE(loaded.Ok());
    // The component expects 2 children and the tree has two, so the flag is true only if both were
    // attached before Awake.
    EXPECT_TRUE(loaded.prefab->Instantiate(host_.GetScene()).GetComponent<Probe>()->awokeWithChildren);
}

TEST_F(JsonPrefabTest, RootTakesTheSourceNameWhenTheTreeGivesNone) {
    // An empty object is a valid tree; its name comes from the second argument.
    JsonPrefab::Loaded loaded = JsonPrefab::Parse("{}", "garage-stage");
    ASSERT_TRUE(loaded.Ok());
    EXPECT_EQ(loaded.prefab->Instantiate(host_.GetScene()).Name(), "garage-stage");
}

TEST_F(JsonPrefabTest, MalformedTreesAreClearErrors) {
    std::string deep = "{}";
    // Wraps "{}" MaxDepth + 1 times, so the innermost object lies MaxDepth + 1 levels below the
    // root, past the limit.
    for (int i = 0; i <= JsonPrefab::MaxDepth; ++i) deep = R"({"children": [)" + deep + "]}";
    struct Case {
        std::string text;
        const char* error;
    };
    // Each expected text is a part of the message, and many include the path to the faulty place,
    // with indexes from 0: root.children[1].components[0] is the first component of the second
    // child. Values are not converted, so 1 is no boolean and "2" no number. 1e39 is valid JSON
    // and fits a double, but the largest float is about 3.4e38.
    const Case cases[] = {
        {"{ \"name\": ", "prefab: stage: not valid JSON"},
        {"[1, 2]", "prefab: stage: root: an object must be a JSON object"},
        {R"({"chilren": []})", "root: unknown member \"chilren\""},
        {R"({"name": 7})", "root: \"name\" must be text"},
        {R"({"active": 1})", "root: \"active\" must be true or false"},
        {R"({"layer": 32})", "root: \"layer\" must be an integer from 0 to 31"},
        {R"({"layer": -1})", "\"layer\" must be an integer from 0 to 31"},
        {R"({"layer": 1.5})", "\"layer\" must be an integer from 0 to 31"},
        {R"({"position": [1, 2]})", "root: \"position\" must be an array of three numbers"},
        {R"({"scale": [1, "2", 3]})", "root: \"scale\" must be an array of three numbers"},
        {R"({"rotation": [0, 1e39, 0]})", "root: \"rotation\" holds a number too large for a float"},
        {R"({"components": {}})", "root: \"components\" must be an array"},
        {R"({"components": [{"left": "x"}]})", "root.components[0]: a component needs a \"type\" text"},
        {R"({"components": [{"type": ""}]})", "a component needs a \"type\" text"},
        {R"({"components": [3]})", "root.components[0]: a component must be a JSON object"},
        {R"({"children": [{}, {"components": [{"type": "EnemySkeletal"}]}]})",
         "root.children[1].components[0]: unknown component type \"EnemySkeletal\""},
        {R"({"children": [{}, 5]})", "root.children[1]: an object must be a JSON object"},
        {deep, "objects are nested deeper than 32 levels"},
    };
    for (const Case& c : cases) {
        // A new capture for each case, so an error logged by an earlier case cannot satisfy this
        // one.
        LogCapture log;
        JsonPrefab::Loaded loaded = JsonPrefab::Parse(c.text, "stage");
        EXPECT_FALSE(loaded.Ok()) << c.text;
        EXPECT_NE(loaded.error.find(c.error), std::string::npos) << c.text << " gave " << loaded.error;
        EXPECT_TRUE(log.Contains(LogLevel::Error, loaded.error)) << c.text;
    }
}

TEST_F(JsonPrefabTest, TooManyPartsIsAnError) {
    nlohmann::json tree = {{"children", nlohmann::json::array()}};
    // MaxParts children plus the root make one part more than the limit, so the root has to be
    // counted for this to fail.
    for (size_t i = 0; i < JsonPrefab::MaxParts; ++i) tree["children"].push_back(nlohmann::json::object());
    JsonPrefab::Loaded loaded = JsonPrefab::FromJson(tree, "wide");
    EXPECT_FALSE(loaded.Ok());
    EXPECT_NE(loaded.error.find("more than 10000 objects and components"), std::string::npos) << loaded.error;
}

TEST_F(JsonPrefabTest, UnknownTypesCanBeLeftOutWithAWarning) {
    const char* text = R"({"components": [{"type": "EnemySkeletal", "idle": "idle"}, {"type": "Probe", "left": "l"}]})";
    LogCapture log;
    // Without the third argument an unknown type is an error, as in the malformed cases above;
    // with it the component is skipped and the rest of the tree is kept.
    JsonPrefab::Loaded loaded = JsonPrefab::Parse(text, "sky-fortress", Unknown::LeaveOutWarning);
    ASSERT_TRUE(loaded.Ok()) << loaded.error;
    EXPECT_TRUE(
        log.Contains(LogLevel::Warning,
                     "prefab: sky-fortress: root.components[0]: unknown component type \"EnemySkeletal\" is left out"));
    GameObject& root = loaded.prefab->Instantiate(host_.GetScene());
    // One component remains: the unknown one leaves no empty place behind.
    ASSERT_EQ(root.Components().size(), 1u);
    EXPECT_EQ(root.GetComponent<Probe>()->left, "l");
}

TEST_F(JsonPrefabTest, AFactoryThatThrowsLosesOnlyItsComponent) {
    JsonPrefab::Loaded loaded =
        JsonPrefab::Parse(R"({"components": [{"type": "Throwing"}, {"type": "Probe"}]})", "stage");
    // Parse succeeds because it does not run the factories, so the bad fields go unnoticed until
    // Instantiate.
    ASSERT_TRUE(loaded.Ok());
    // Placed after Parse, so the line found below must come from Instantiate. The object is called
    // "stage" in it because the tree gives no name.
    LogCapture log;
    GameObject& root = loaded.prefab->Instantiate(host_.GetScene());
    EXPECT_NE(root.GetComponent<Probe>(), nullptr);
    EXPECT_TRUE(
        log.Contains(LogLevel::Error, "prefab: stage: component \"Throwing\" on \"stage\" could not read its fields"));
}

TEST_F(JsonPrefabTest, ACopyOutlivesTheUnregisteringOfItsTypes) {
    JsonPrefab::Loaded loaded = JsonPrefab::Parse(R"({"components": [{"type": "Probe", "left": "kept"}]})", "stage");
    ASSERT_TRUE(loaded.Ok());
    // The prefab keeps the factory it found in Parse, so Instantiate does not need the registry
    // any more. Looking types up again at that point would lose the component here.
    ComponentRegistry::Unregister("Probe");
    EXPECT_EQ(loaded.prefab->Instantiate(host_.GetScene()).GetComponent<Probe>()->left, "kept");
}

} // namespace
} // namespace engine
