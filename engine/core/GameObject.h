/*
 * Stores the state of one scene object and offers typed lookups over its components and the
 * Transform tree. AddComponent builds the component and passes it to AttachComponent, which leaves
 * the Awake decision to the Scene. The lookups walk the object itself first, then its children or
 * its parents. The Scene is a friend because it alone maintains the destroy, persistence and slot
 * fields.
 */
#pragma once
// An object of the scene: a name, a tag, a layer (0 to 31), an active flag, a Transform and
// components. Objects are owned by the Scene; everyone else holds Handle<GameObject>.
// Activating or deactivating an object runs OnEnable/OnDisable of its components and of its
// children's, so "active in hierarchy" is always the active flag of the object and all its
// ancestors.

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class Scene;

class GameObject final : public Object {
public:
    GameObject(Scene& scene, std::string name);
    ~GameObject() override;

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int Layer() const { return layer_; }
    void SetLayer(int layer);

    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    Transform& GetTransform() { return transform_; }
    const Transform& GetTransform() const { return transform_; }
    Scene& GetScene() const { return *scene_; }
    bool IsDestroyPending() const { return destroyPending_; }
    bool SurvivesSceneLoads() const { return persistent_; }

    template <typename T, typename... Args>
    T& AddComponent(Args&&... args);

    template <typename T>
    T* GetComponent() const;
    // Depth first, starting with this object. Without includeInactive an inactive object hides its
    // whole subtree, itself included.
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    // Appends to out without clearing it, so one vector can gather from several roots.
    template <typename T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
    template <typename T>
    T* GetComponentInParent() const;

    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

    // Called by Transform when the parent changed: the active-in-hierarchy state may change.
    void OnParentChanged();

private:
    friend class Scene;

    void AttachComponent(std::unique_ptr<Component> component);
    void RefreshActiveInHierarchy();

    Scene* scene_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    // Cached result for the object and its ancestors; RefreshActiveInHierarchy is what keeps it
    // current.
    bool activeInHierarchy_ = true;
    // Set as soon as Scene::Destroy queues the object, which stays alive and reachable until the
    // queue is flushed.
    bool destroyPending_ = false;
    // Scene::DontDestroyOnLoad sets this on the root of a tree, so it can be false on a child that
    // survives with its root.
    bool persistent_ = false;
    // Index of this object in the Scene's object list, rewritten when a swap-remove moves the
    // object.
    size_t sceneSlot_ = 0;
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
};

// Outside an AwakeBatch, on an active object, Awake has already run when this returns; inside one
// it waits for the outermost batch to end. The reference survives later additions because the
// vector holds pointers, not components.
template <typename T, typename... Args>
T& GameObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component type");
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *component;
    AttachComponent(std::move(component));
    return ref;
}

template <typename T>
T* GameObject::GetComponent() const {
    // dynamic_cast lets T be a base class or an interface; with several matches the one added
    // first wins.
    for (const auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

template <typename T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (Transform* child : transform_.Children())
        if (T* t = child->GetGameObject().GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <typename T>
void GameObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (const auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    for (Transform* child : transform_.Children())
        child->GetGameObject().GetComponentsInChildren<T>(out, includeInactive);
}

template <typename T>
T* GameObject::GetComponentInParent() const {
    // The walk begins at this object, not at its parent, and ignores active flags.
    for (const Transform* t = &transform_; t; t = t->Parent())
        if (T* found = t->GetGameObject().GetComponent<T>()) return found;
    return nullptr;
}

// Relies on gameObject_, which AttachComponent sets after construction, so a component's
// constructor cannot use it.
template <typename T>
T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}

} // namespace engine
