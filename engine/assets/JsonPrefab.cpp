/*
 * Turns a JSON object tree into a prefab in two stages. TreeReader first checks the whole tree and
 * copies it into PrefabNodes, so a bad member deep inside is reported before any object is made.
 * Build then runs from the callback given to MakePrefab and creates objects from those nodes
 * without going back to the source JSON. Component factories are looked up in the first stage, so
 * a type has to be registered before the tree is read, not merely before a copy is built.
 */
#include "engine/assets/JsonPrefab.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <memory>
#include <optional>
#include <vector>

namespace engine {
namespace {

using json = nlohmann::json;

// The full set of keys an object may have. A new member must be added here as well as read in
// ReadNode, or trees that use it are refused.
constexpr std::array<std::string_view, 9> kObjectMembers = {"name",     "tag",   "layer",      "active",  "position",
                                                            "rotation", "scale", "components", "children"};

// One object of a checked tree; copies are built from it.
struct PrefabNode {
    struct ComponentSpec {
        std::string type;
        ComponentRegistry::Factory factory; // a copy, so a later Unregister cannot leave it dangling
        json fields;
    };

    // These initial values are the defaults: the Read functions leave a field alone when its
    // member is absent.
    std::string name = "GameObject";
    std::string tag = "Untagged";
    int layer = 0;
    bool active = true;
    Vector3 position = Vector3::Zero();
    Vector3 rotation = Vector3::Zero(); // Euler degrees
    Vector3 scale = Vector3::One();
    std::vector<ComponentSpec> components;
    std::vector<PrefabNode> children;
};

// Checks one tree and is then finished: the part count and the first error last for the reader's
// whole life. The Read functions return false only for a fault, so an absent member counts as
// success.
class TreeReader {
public:
    TreeReader(std::string_view source, JsonPrefab::UnknownComponents unknown) : source_(source), unknown_(unknown) {}

    // `where` is the path put into error texts, such as "root.children[2].components[0]". The
    // first fault ends the read at every level, so no partly read tree comes out.
    std::optional<PrefabNode> ReadNode(const json& value, const std::string& where, int depth) {
        // The root has depth 0, so an object at depth MaxDepth still passes. The limit also bounds
        // this recursion, and with it the recursion in Build.
        if (depth > JsonPrefab::MaxDepth)
            return NoNode(where, fmt::format("objects are nested deeper than {} levels", JsonPrefab::MaxDepth));
        if (!value.is_object()) return NoNode(where, "an object must be a JSON object");
        if (!CountPart(where)) return std::nullopt;
        // Refusing unknown keys makes a misspelling such as "postion" an error instead of a
        // silently used default.
        for (const auto& member : value.items())
            if (std::find(kObjectMembers.begin(), kObjectMembers.end(), member.key()) == kObjectMembers.end())
                return NoNode(where, fmt::format("unknown member \"{}\"", member.key()));
        PrefabNode node;
        if (!ReadText(value, "name", where, node.name) || !ReadText(value, "tag", where, node.tag) ||
            !ReadLayer(value, where, node.layer) || !ReadBool(value, "active", where, node.active) ||
            !ReadVector(value, "position", where, node.position) ||
            !ReadVector(value, "rotation", where, node.rotation) || !ReadVector(value, "scale", where, node.scale) ||
            !ReadComponents(value, where, node.components))
            return std::nullopt;
        const json* children = nullptr;
        if (!ReadArray(value, "children", where, children)) return std::nullopt;
        for (size_t i = 0; children && i < children->size(); ++i) {
            std::optional<PrefabNode> child =
                ReadNode((*children)[i], fmt::format("{}.children[{}]", where, i), depth + 1);
            if (!child) return std::nullopt;
            node.children.push_back(std::move(*child));
        }
        return node;
    }

    const std::string& Error() const { return error_; }

private:
    // Keeps the first error: it is the one that names the fault.
    bool Fail(const std::string& where, const std::string& why) {
        if (error_.empty()) error_ = fmt::format("prefab: {}: {}: {}", source_, where, why);
        return false;
    }
    std::nullopt_t NoNode(const std::string& where, const std::string& why) {
        Fail(where, why);
        return std::nullopt;
    }

    // Objects and components share one count over the whole tree, and exactly MaxParts of them
    // pass. An object with two components uses three.
    bool CountPart(const std::string& where) {
        if (++parts_ <= JsonPrefab::MaxParts) return true;
        return Fail(where, fmt::format("more than {} objects and components", JsonPrefab::MaxParts));
    }

    // `out` is the member when present (it must be an array), null when absent.
    bool ReadArray(const json& value, std::string_view key, const std::string& where, const json*& out) {
        auto found = value.find(key);
        out = nullptr;
        if (found == value.end()) return true;
        if (!found->is_array()) return Fail(where, fmt::format("\"{}\" must be an array", key));
        out = &*found;
        return true;
    }

    bool ReadText(const json& value, std::string_view key, const std::string& where, std::string& out) {
        auto found = value.find(key);
        if (found == value.end()) return true;
        if (!found->is_string()) return Fail(where, fmt::format("\"{}\" must be text", key));
        out = found->get<std::string>();
        return true;
    }

    bool ReadBool(const json& value, std::string_view key, const std::string& where, bool& out) {
        auto found = value.find(key);
        if (found == value.end()) return true;
        if (!found->is_boolean()) return Fail(where, fmt::format("\"{}\" must be true or false", key));
        out = found->get<bool>();
        return true;
    }

    bool ReadLayer(const json& value, const std::string& where, int& out) {
        auto found = value.find("layer");
        if (found == value.end()) return true;
        // A number written as 3.0 is a float to the JSON library and is refused. An unsigned value
        // too big for int64_t comes out negative and fails the range check.
        if (!found->is_number_integer() || found->get<int64_t>() < 0 || found->get<int64_t>() > 31)
            return Fail(where, "\"layer\" must be an integer from 0 to 31");
        out = static_cast<int>(found->get<int64_t>());
        return true;
    }

    bool ReadVector(const json& value, std::string_view key, const std::string& where, Vector3& out) {
        auto found = value.find(key);
        if (found == value.end()) return true;
        if (!found->is_array() || found->size() != 3)
            return Fail(where, fmt::format("\"{}\" must be an array of three numbers", key));
        // Collected apart from `out`, so a bad third number does not leave a half-changed vector.
        std::array<float, 3> parts{};
        for (size_t i = 0; i < 3; ++i) {
            const json& part = (*found)[i];
            if (!part.is_number()) return Fail(where, fmt::format("\"{}\" must be an array of three numbers", key));
            // Checked as a double because converting an out-of-range value to float is undefined;
            // 1e39 is refused here.
            double number = part.get<double>();
            if (!std::isfinite(number) || std::fabs(number) > FLT_MAX)
                return Fail(where, fmt::format("\"{}\" holds a number too large for a float", key));
            parts[i] = static_cast<float>(number);
        }
        out = {parts[0], parts[1], parts[2]};
        return true;
    }

    bool ReadComponents(const json& value, const std::string& where, std::vector<PrefabNode::ComponentSpec>& out) {
        const json* components = nullptr;
        if (!ReadArray(value, "components", where, components)) return false;
        if (!components) return true;
        for (size_t i = 0; i < components->size(); ++i) {
            const json& component = (*components)[i];
            std::string at = fmt::format("{}.components[{}]", where, i);
            // Counted before the type is looked up, so components that get left out use up the
            // limit too.
            if (!CountPart(at)) return false;
            if (!component.is_object()) return Fail(at, "a component must be a JSON object");
            auto type = component.find("type");
            if (type == component.end() || !type->is_string() || type->get_ref<const std::string&>().empty())
                return Fail(at, "a component needs a \"type\" text");
            const std::string& name = type->get_ref<const std::string&>();
            const ComponentRegistry::Factory* factory = ComponentRegistry::Find(name);
            if (!factory) {
                if (unknown_ == JsonPrefab::UnknownComponents::Reject)
                    return Fail(at, fmt::format("unknown component type \"{}\"", name));
                if (unknown_ == JsonPrefab::UnknownComponents::LeaveOutWarning)
                    Log::Warning("prefab: {}: {}: unknown component type \"{}\" is left out", source_, at, name);
                // Under the remaining setting the component is dropped without a message. The rest
                // of the object is still read.
                continue;
            }
            // The component's entire JSON object is copied, "type" included, so the factory can
            // read it long after the parsed tree is gone.
            out.push_back({name, *factory, component});
        }
        return true;
    }

    std::string source_;
    JsonPrefab::UnknownComponents unknown_;
    std::string error_;
    size_t parts_ = 0;
};

// Fills in an object that exists already and has its name: FromJson passes the root's name to
// MakePrefab, and children get theirs from CreateObject below. An object's own components are
// added before its children exist, so a factory cannot find them there.
void Build(const PrefabNode& node, GameObject& object, const std::string& prefabName) {
    object.SetTag(node.tag);
    object.SetLayer(node.layer);
    Transform& transform = object.GetTransform();
    transform.SetLocalPosition(node.position);
    transform.SetLocalEulerAngles(node.rotation);
    transform.SetLocalScale(node.scale);
    for (const PrefabNode::ComponentSpec& component : node.components) {
        // Factories should take defaults for bad fields; one that throws anyway loses only its component.
        try {
            component.factory(object, component.fields);
        } catch (const json::exception& error) {
            Log::Error("prefab: {}: component \"{}\" on \"{}\" could not read its fields: {}", prefabName,
                       component.type, object.Name(), error.what());
        }
    }
    // Each child is created under this transform, so its position, rotation and scale are relative
    // to the parent.
    for (const PrefabNode& child : node.children)
        Build(child, object.GetScene().CreateObject(child.name, &transform), prefabName);
    // Done last, so this object is switched off only after its components and whole subtree have
    // been added.
    if (!node.active) object.SetActive(false);
}

// Gives the null prefab together with its reason. The text is logged before it is moved into the
// result.
JsonPrefab::Loaded Failure(std::string error) {
    Log::Error("{}", error);
    return {nullptr, std::move(error)};
}

} // namespace

JsonPrefab::Loaded JsonPrefab::Parse(std::string_view text, std::string_view source, UnknownComponents unknown) {
    // With exceptions turned off, a syntax error gives a discarded value instead of a throw.
    json tree = json::parse(text, nullptr, false);
    if (tree.is_discarded()) return Failure(fmt::format("prefab: {}: not valid JSON", source));
    return FromJson(tree, source, unknown);
}

JsonPrefab::Loaded JsonPrefab::FromJson(const json& tree, std::string_view source, UnknownComponents unknown) {
    TreeReader reader(source, unknown);
    std::optional<PrefabNode> root = reader.ReadNode(tree, "root", 0);
    if (!root) return Failure(reader.Error());
    // Asks the JSON and not root->name, which already holds the default "GameObject" when the
    // member is absent. Only the root takes the source as its name; unnamed children keep the
    // default.
    if (!tree.contains("name")) root->name = std::string(source);
    // The callback shares ownership of this constant tree, so it outlives this call, and copying
    // the callback does not copy the nodes.
    auto node = std::make_shared<const PrefabNode>(std::move(*root));
    std::string name = node->name;
    return {MakePrefab(name, [node, name](GameObject& object) { Build(*node, object, name); }), {}};
}

} // namespace engine
