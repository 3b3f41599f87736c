#pragma once
// An object template. A prefab is a named builder that fills a fresh root object with
// components and children; every copy is built anew by it, so a copy never shares state with
// another. Templates from asset archives are prefabs whose builder reads a JSON object tree
// (engine/assets). Copies are awoken after the whole tree is built.

#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"

#include <functional>
#include <memory>
#include <string>

namespace engine {

class GameObject;
class Scene;
class Transform;

class Prefab {
public:
    using Builder = std::function<void(GameObject& root)>;

    Prefab(std::string name, Builder builder) : name_(std::move(name)), builder_(std::move(builder)) {}

    const std::string& Name() const { return name_; }

    // A copy at a world position and rotation, under parent (world values kept) or at the top.
    GameObject& Instantiate(Scene& scene, Vector3 position, Quaternion rotation, Transform* parent = nullptr) const;
    GameObject& Instantiate(Scene& scene, Transform* parent = nullptr) const;

private:
    std::string name_;
    Builder builder_;
};

using PrefabRef = std::shared_ptr<const Prefab>;

inline PrefabRef MakePrefab(std::string name, Prefab::Builder builder) {
    return std::make_shared<const Prefab>(std::move(name), std::move(builder));
}

// Copies into the active scene.
GameObject& Instantiate(const Prefab& prefab, Vector3 position, Quaternion rotation, Transform* parent = nullptr);
GameObject& Instantiate(const Prefab& prefab, Transform* parent = nullptr);

} // namespace engine
