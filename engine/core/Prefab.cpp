/*
 * Builds copies of a template: create the root, run the builder, place it, then attach it to the
 * parent. The batch ends on return, so Awake sees the finished tree in its final place.
 */
#include "engine/core/Prefab.h"

#include "engine/core/Scene.h"

namespace engine {

GameObject& Prefab::Instantiate(Scene& scene, Vector3 position, Quaternion rotation, Transform* parent) const {
    Scene::AwakeBatch batch(scene);
    GameObject& root = scene.CreateObject(name_);
    if (builder_) builder_(root);
    Transform& t = root.GetTransform();
    t.SetPosition(position);
    t.SetRotation(rotation);
    // The pose is set while the root has no parent, then kept as world values during attachment.
    if (parent) t.SetParent(parent, true);
    return root;
}

GameObject& Prefab::Instantiate(Scene& scene, Transform* parent) const {
    Scene::AwakeBatch batch(scene);
    GameObject& root = scene.CreateObject(name_);
    if (builder_) builder_(root);
    if (parent) root.GetTransform().SetParent(parent, false);
    return root;
}

GameObject& Instantiate(const Prefab& prefab, Vector3 position, Quaternion rotation, Transform* parent) {
    return prefab.Instantiate(ActiveScene(), position, rotation, parent);
}

GameObject& Instantiate(const Prefab& prefab, Transform* parent) { return prefab.Instantiate(ActiveScene(), parent); }

} // namespace engine
