#pragma once
// Component types that JSON object trees (JsonPrefab: custom stage objects from asset
// archives) can name. A module registers each type it can build once, before any prefab that
// names it is loaded:
//
//   ComponentRegistry::Register("EnemySkeletal", [](GameObject& object, const nlohmann::json& fields) {
//       auto& enemy = object.AddComponent<EnemySkeletal>();
//       enemy.left = fields.value("left", "");
//   });
//
// The factory gets the object the component goes on and the component's JSON object (its
// "type" member included) and adds the component. It runs while a prefab copy is built, so
// the component is awoken after the whole tree exists. Field values come from outside data:
// a factory takes its defaults for missing or wrong-typed fields and never asserts on them.
// Main thread only.

#include "engine/core/GameObject.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <string_view>

namespace engine {

class ComponentRegistry {
public:
    using Factory = std::function<void(GameObject& object, const nlohmann::json& fields)>;

    // The type name must be new and non-empty (asserted: registering twice is a programmer error).
    static void Register(std::string type, Factory factory);
    // Registers the type unless it is registered already (the first factory stays): for modules
    // that register their types on first use and may be asked again.
    static void RegisterOnce(std::string type, Factory factory);
    // For tests and modules that are torn down.
    static void Unregister(std::string_view type);

    static bool IsRegistered(std::string_view type);
    // Null when the type is not registered.
    static const Factory* Find(std::string_view type);
};

} // namespace engine
