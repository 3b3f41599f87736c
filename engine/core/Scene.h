#pragma once
// The loaded objects: those of the current scene and those marked to survive scene loads.
// It runs the lifecycle of components for the frame loop and queues every change of the tree
// made while it walks: new components start in the next start phase, Destroy takes effect
// at the end of the frame. Main thread only.
//
// Reach the scene through engine::ActiveScene() or the free helpers at the end of this file.

#include "engine/core/GameObject.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Service.h"
#include "engine/core/Vector3.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

class Prefab;

class Scene {
public:
    Scene() = default;
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    GameObject& CreateObject(std::string name, Transform* parent = nullptr);

    // Deferred to the end of the frame; the object's children go with it.
    void Destroy(GameObject& object);
    void Destroy(Component& component);
    // Only root objects can survive; a child is marked through its root.
    void DontDestroyOnLoad(GameObject& object);

    // First active object (not being destroyed) that carries a T, or null.
    template <typename T>
    T* FindObjectOfType(bool includeInactive = false) const;
    template <typename T>
    void FindObjectsOfType(std::vector<T*>& out, bool includeInactive = false) const;
    GameObject* FindObject(std::string_view name) const; // active objects only

    size_t ObjectCount() const { return objects_.size(); }

    // While a batch is open, new components are not awoken; closing the outermost batch
    // awakes them in creation order. Scene builders and prefab copies run inside a batch.
    class AwakeBatch {
    public:
        explicit AwakeBatch(Scene& scene);
        ~AwakeBatch();
        AwakeBatch(const AwakeBatch&) = delete;
        AwakeBatch& operator=(const AwakeBatch&) = delete;

    private:
        Scene& scene_;
    };

    // Frame phases, called by the frame loop only.
    void RunStarts();
    void RunUpdates();
    void FlushDestroys();
    // Destroys at once every object that does not survive scene loads.
    void DestroySceneObjects();
    void DestroyAll();
    void BroadcastApplicationPause(bool paused);
    void BroadcastApplicationQuit();

private:
    friend class GameObject;
    friend class Component;

    void OnComponentAttached(Component& component);
    void Awaken(Component& component);
    void Activate(Component& component);
    void Deactivate(Component& component);
    void Register(Component& component);
    void Unregister(Component& component);
    void DestroyNow(GameObject& object);
    void DestroyComponentNow(Component& component);
    void CompactUpdateList();

    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Component*> updateList_; // null slots are compacted at the end of a frame
    std::vector<Handle<Component>> startQueue_;
    std::vector<Handle<Component>> startScratch_;
    std::vector<Handle<Component>> awakeQueue_;
    std::vector<Handle<GameObject>> destroyQueue_;
    std::vector<Handle<Component>> componentDestroyQueue_;
    int awakeBatchDepth_ = 0;
    bool updateListHasHoles_ = false;
};

template <typename T>
T* Scene::FindObjectOfType(bool includeInactive) const {
    for (const auto& object : objects_) {
        if (object->IsDestroyPending() || (!includeInactive && !object->ActiveInHierarchy())) continue;
        if (T* t = object->GetComponent<T>()) return t;
    }
    return nullptr;
}

template <typename T>
void Scene::FindObjectsOfType(std::vector<T*>& out, bool includeInactive) const {
    for (const auto& object : objects_) {
        if (object->IsDestroyPending() || (!includeInactive && !object->ActiveInHierarchy())) continue;
        for (const auto& c : object->Components())
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
}

inline Scene& ActiveScene() { return Service<Scene>::Get(); }

inline GameObject& CreateGameObject(std::string name, Transform* parent = nullptr) {
    return ActiveScene().CreateObject(std::move(name), parent);
}
inline void Destroy(GameObject& object) { ActiveScene().Destroy(object); }
inline void Destroy(Component& component) { ActiveScene().Destroy(component); }
inline void DontDestroyOnLoad(GameObject& object) { ActiveScene().DontDestroyOnLoad(object); }
template <typename T>
T* FindObjectOfType(bool includeInactive = false) {
    return ActiveScene().FindObjectOfType<T>(includeInactive);
}

} // namespace engine
