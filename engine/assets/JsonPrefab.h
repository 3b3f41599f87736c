#pragma once
// Object templates read from JSON object trees: the custom stage objects of songs come out of
// asset archives in this form. A tree is one JSON object per game object:
//
//   { "name": "neon-skyline",              text, optional (root: the source name; others: "GameObject")
//     "tag": "Untagged",                   text, optional
//     "layer": 0,                          integer 0..31, optional
//     "active": true,                      optional
//     "position": [0, 0, 0],               local, world units, optional
//     "rotation": [0, 0, 0],               local Euler angles in degrees (x, y, z), optional
//     "scale": [1, 1, 1],                  local, optional
//     "components": [ { "type": "EnemySkeletal", ...fields } ],   built by ComponentRegistry
//     "children": [ { ...the same form... } ] }
//
// The whole tree is checked when it is read, so a copy never fails half-way: other members,
// wrong types, a layer outside 0..31, numbers too large for a float, trees nested deeper
// than MaxDepth or with more than MaxParts objects and components are errors. A component
// type nobody registered is an error too, unless the caller asks to leave such components
// out (with a warning): archives made for a newer game may name types this build lacks.
// Errors are logged as "prefab: <source>: <where>: <why>" and give no prefab.
//
// Reading is a loading step (not for steady frames); copies are made with Prefab::Instantiate
// and their components are awoken once the whole copy exists. Main thread only.

#include "engine/core/Prefab.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

class JsonPrefab {
public:
    enum class UnknownComponents {
        Reject,          // an unregistered type is an error
        LeaveOutWarning, // an unregistered type is logged as a warning and left out of the copies
        LeaveOut,        // the same without the warning: content tools checking a tree's structure
    };

    static constexpr int MaxDepth = 32;        // levels below the root
    static constexpr size_t MaxParts = 10'000; // objects + components in one tree

    struct Loaded {
        PrefabRef prefab;  // null on error
        std::string error; // the logged line; empty on success
        bool Ok() const { return prefab != nullptr; }
    };

    // `source` names the tree in messages and is the root's name when the tree gives none.
    static Loaded Parse(std::string_view text, std::string_view source,
                        UnknownComponents unknown = UnknownComponents::Reject);
    static Loaded FromJson(const nlohmann::json& tree, std::string_view source,
                           UnknownComponents unknown = UnknownComponents::Reject);
};

} // namespace engine
