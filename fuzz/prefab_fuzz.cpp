// JSON prefab reading on arbitrary bytes, as custom stages from downloaded archives are read.
// Beyond "no crash, no undefined behaviour, no unbounded recursion": a tree accepted with
// unknown component types rejected is accepted when they are left out too, and every copy
// holds exactly the objects the JSON names, under the names it gives, with one registered
// component per "Probe" entry.
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/JsonPrefab.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

using engine::JsonPrefab;
using nlohmann::json;

// Reads its fields the careful way a stage component should.
class Probe : public engine::Component {
public:
    std::string left;
    float speed = 1;
};

struct Counts {
    size_t objects = 0;
    size_t probes = 0;
};

// What a copy of an accepted tree must hold, read from the JSON itself.
void CountTree(const json& node, Counts& counts) {
    ++counts.objects;
    for (const json& component : node.value("components", json::array()))
        if (component["type"] == "Probe") ++counts.probes;
    for (const json& child : node.value("children", json::array())) CountTree(child, counts);
}

void CountCopy(engine::GameObject& object, const json& node, Counts& counts) {
    ++counts.objects;
    for (const auto& component : object.Components())
        if (dynamic_cast<Probe*>(component.get())) ++counts.probes;
    const json children = node.value("children", json::array());
    if (object.GetTransform().ChildCount() != static_cast<int>(children.size())) std::abort();
    for (size_t i = 0; i < children.size(); ++i) {
        engine::GameObject& child = object.GetTransform().GetChild(static_cast<int>(i))->GetGameObject();
        if (child.Name() != children[i].value("name", std::string("GameObject"))) std::abort();
        CountCopy(child, children[i], counts);
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetEcho(false);
    engine::ComponentRegistry::Register("Probe", [](engine::GameObject& object, const json& fields) {
        Probe& probe = object.AddComponent<Probe>();
        probe.left = fields.value("left", "");
        if (auto speed = fields.find("speed"); speed != fields.end() && speed->is_number_float())
            probe.speed = static_cast<float>(speed->get<double>());
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    JsonPrefab::Loaded strict = JsonPrefab::Parse(text, "fuzz");
    JsonPrefab::Loaded lenient = JsonPrefab::Parse(text, "fuzz", JsonPrefab::UnknownComponents::LeaveOut);
    if (strict.Ok() != strict.error.empty() || lenient.Ok() != lenient.error.empty()) std::abort();
    if (strict.Ok() && !lenient.Ok()) std::abort();
    if (!strict.Ok()) return 0;

    json tree = json::parse(text);
    Counts expected;
    CountTree(tree, expected);
    engine::Scene scene;
    engine::GameObject& root = strict.prefab->Instantiate(scene);
    Counts copied;
    CountCopy(root, tree, copied);
    if (copied.objects != expected.objects || copied.probes != expected.probes ||
        scene.ObjectCount() != expected.objects)
        std::abort();
    return 0;
}
