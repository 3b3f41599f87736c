/*
 * Owns the game objects and drives the component hooks. Attaching or activating a component leads
 * to Activate, which runs Awake once, registers the component for updates and calls OnEnable;
 * RunStarts must then run Start before RunUpdates will visit it. Destroy only marks and queues,
 * and FlushDestroys does the removal. Queues hold handles, so an entry whose object has died
 * meanwhile is skipped.
 */
#include "engine/core/Scene.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <exception>

namespace engine {
namespace {

// Hooks are game code: an exception is logged and never leaves the frame.
template <typename F>
void Guarded(const char* hook, Component& c, F&& f) {
    // Catching around each hook lets the walk that called it go on to the next component. Awake
    // and Start are marked as done before they run, so a failed one is not retried.
    try {
        f();
    } catch (const std::exception& e) {
        Log::Error("engine: {} of a component on \"{}\" failed: {}", hook, c.GetGameObject().Name(), e.what());
    }
}

} // namespace

Scene::~Scene() { DestroyAll(); }

GameObject& Scene::CreateObject(std::string name, Transform* parent) {
    auto object = std::make_unique<GameObject>(*this, std::move(name));
    GameObject& ref = *object;
    ref.sceneSlot_ = objects_.size();
    objects_.push_back(std::move(object));
    if (parent) ref.GetTransform().SetParent(parent, false);
    return ref;
}

void Scene::Destroy(GameObject& object) {
    // The flag keeps an object from being queued twice.
    if (object.destroyPending_) return;
    object.destroyPending_ = true;
    destroyQueue_.push_back(Handle<GameObject>(object));
}

void Scene::Destroy(Component& component) {
    if (component.destroyPending_) return;
    component.destroyPending_ = true;
    componentDestroyQueue_.push_back(Handle<Component>(component));
}

// DestroySceneObjects tests only roots, so the mark goes on the root and preserves the whole tree.
void Scene::DontDestroyOnLoad(GameObject& object) { object.GetTransform().Root().GetGameObject().persistent_ = true; }

GameObject* Scene::FindObject(std::string_view name) const {
    // Scans the list in storage order, which removals change, so which of several objects with the
    // same name is found can vary.
    for (const auto& object : objects_)
        if (object->ActiveInHierarchy() && !object->IsDestroyPending() && object->Name() == name) return object.get();
    return nullptr;
}

Scene::AwakeBatch::AwakeBatch(Scene& scene) : scene_(scene) { ++scene_.awakeBatchDepth_; }

Scene::AwakeBatch::~AwakeBatch() {
    // Only the outermost batch awakes anything. A builder that instantiates another prefab in this
    // scene raises the depth to 2; the inner end lowers it to 1 and leaves its components queued.
    if (--scene_.awakeBatchDepth_ > 0) return;
    // Awaking may create more components (outside any batch now, so they awake at once).
    for (size_t i = 0; i < scene_.awakeQueue_.size(); ++i) {
        Component* c = scene_.awakeQueue_[i].Get();
        if (!c) continue;
        // Must be cleared before Activate, which ignores components still marked. Those on
        // inactive objects get their Awake when the object is activated.
        c->awakePending_ = false;
        if (c->gameObject_->ActiveInHierarchy()) scene_.Activate(*c);
    }
    scene_.awakeQueue_.clear();
}

void Scene::OnComponentAttached(Component& component) {
    if (awakeBatchDepth_ > 0) {
        component.awakePending_ = true;
        awakeQueue_.push_back(Handle<Component>(component));
        return;
    }
    if (component.gameObject_->ActiveInHierarchy()) Activate(component);
}

void Scene::Awaken(Component& component) {
    // Set before the hook, so an Awake that switches its own object off and on does not run a
    // second time.
    component.awoken_ = true;
    Guarded("Awake", component, [&] { component.Awake(); });
}

// The component's object became active (or the component became enabled): Awake on the first
// time, then OnEnable when enabled.
void Scene::Activate(Component& component) {
    if (component.awakePending_ || component.destroyPending_) return;
    if (!component.awoken_) {
        Awaken(component);
        // Awake may have deactivated the object or disabled the component.
        if (!component.gameObject_->ActiveInHierarchy()) return;
    }
    // The registered_ test matters after such a switch inside Awake: the nested call has already
    // registered the component and run OnEnable.
    if (!component.enabled_ || component.registered_) return;
    Register(component);
    Guarded("OnEnable", component, [&] { component.OnEnable(); });
}

void Scene::Deactivate(Component& component) {
    if (!component.awoken_ || !component.enabled_ || !component.registered_) return;
    Unregister(component);
    Guarded("OnDisable", component, [&] { component.OnDisable(); });
}

void Scene::Register(Component& component) {
    component.registered_ = true;
    component.updateSlot_ = static_cast<int>(updateList_.size());
    updateList_.push_back(&component);
    // startQueued_ prevents a second entry when a component is disabled and enabled again before
    // its Start.
    if (!component.started_ && !component.startQueued_) {
        component.startQueued_ = true;
        startQueue_.push_back(Handle<Component>(component));
    }
}

void Scene::Unregister(Component& component) {
    component.registered_ = false;
    if (component.updateSlot_ >= 0) {
        // Leaves a hole instead of erasing, because a running update walk and the other
        // components' updateSlot_ values depend on stable positions.
        updateList_[static_cast<size_t>(component.updateSlot_)] = nullptr;
        updateListHasHoles_ = true;
    }
    component.updateSlot_ = -1;
}

void Scene::RunStarts() {
    // Starts may enable new components; those wait for the next frame's start phase.
    startScratch_.swap(startQueue_);
    for (Handle<Component>& handle : startScratch_) {
        Component* c = handle.Get();
        if (!c) continue;
        // Cleared even when Start is skipped below, so a component disabled before its Start is
        // queued again when it is next registered.
        c->startQueued_ = false;
        if (c->started_ || !c->registered_) continue;
        c->started_ = true;
        Guarded("Start", *c, [&] { c->Start(); });
    }
    startScratch_.clear();
}

void Scene::RunUpdates() {
    // Components added during the walk are appended and wait for their Start.
    const size_t count = updateList_.size();
    // Walks by index because an Update may append to the list and reallocate it.
    for (size_t i = 0; i < count; ++i) {
        Component* c = updateList_[i];
        if (!c || !c->started_) continue;
        Guarded("Update", *c, [&] { c->Update(); });
    }
}

// Closes the holes in order and renumbers the slots: [A, null, C] becomes [A, C] and C moves from
// slot 2 to 1. Must not run during an update walk, whose index would then point at the wrong
// entry.
void Scene::CompactUpdateList() {
    if (!updateListHasHoles_) return;
    size_t out = 0;
    for (Component* c : updateList_) {
        if (!c) continue;
        c->updateSlot_ = static_cast<int>(out);
        updateList_[out++] = c;
    }
    updateList_.resize(out);
    updateListHasHoles_ = false;
}

void Scene::FlushDestroys() {
    // OnDestroy may destroy more; loop until nothing is queued.
    while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
        std::vector<Handle<Component>> components;
        // Swapping into a local vector lets hooks queue more while this batch is walked; the outer
        // loop picks those up.
        components.swap(componentDestroyQueue_);
        for (auto& handle : components)
            if (Component* c = handle.Get()) DestroyComponentNow(*c);
        std::vector<Handle<GameObject>> objects;
        objects.swap(destroyQueue_);
        for (auto& handle : objects)
            if (GameObject* o = handle.Get()) DestroyNow(*o);
    }
    CompactUpdateList();
}

// Runs OnDisable, then OnDestroy if the component ever awoke, then frees it by erasing it from its
// owner. The reference is dead afterwards.
void Scene::DestroyComponentNow(Component& component) {
    GameObject& owner = *component.gameObject_;
    component.destroyPending_ = true;
    Deactivate(component);
    if (component.awoken_) Guarded("OnDestroy", component, [&] { component.OnDestroy(); });
    auto& list = owner.components_;
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &component; });
    if (it != list.end()) list.erase(it);
}

void Scene::DestroyNow(GameObject& object) {
    object.destroyPending_ = true;
    // Children first, so no child outlives its parent.
    while (!object.GetTransform().Children().empty())
        DestroyNow(object.GetTransform().Children().back()->GetGameObject());
    for (auto& c : object.components_) {
        // Marked first so that Activate ignores the component from here on, even if detaching from
        // an inactive parent makes the object active again.
        c->destroyPending_ = true;
        Deactivate(*c);
    }
    // A separate pass, so every component has been deactivated before the first OnDestroy runs.
    for (auto& c : object.components_)
        if (c->awoken_) Guarded("OnDestroy", *c, [&] { c->OnDestroy(); });
    // Also takes the object out of its parent's child list; the loop over children above relies on
    // this to finish.
    object.GetTransform().SetParent(nullptr, false);
    // Swap-remove from the object list.
    size_t slot = object.sceneSlot_;
    // The last object fills the gap and takes over its slot number: removing slot 1 of 4 moves the
    // object from slot 3 to 1.
    if (slot != objects_.size() - 1) {
        std::swap(objects_[slot], objects_.back());
        objects_[slot]->sceneSlot_ = slot;
    }
    // Frees the object, so the reference passed in must not be used after this.
    objects_.pop_back();
}

void Scene::DestroySceneObjects() {
    // Roots are collected first because DestroyNow reorders the object list.
    std::vector<Handle<GameObject>> roots;
    for (auto& object : objects_)
        if (object->GetTransform().Parent() == nullptr && !object->persistent_) roots.emplace_back(object.get());
    for (auto& handle : roots)
        if (GameObject* object = handle.Get()) DestroyNow(*object);
    CompactUpdateList();
}

// Ignores persistence, unlike DestroySceneObjects, and removes whole trees starting from the root
// of the last object.
void Scene::DestroyAll() {
    while (!objects_.empty()) DestroyNow(objects_.back()->GetTransform().Root().GetGameObject());
    updateList_.clear();
    startQueue_.clear();
    awakeQueue_.clear();
    destroyQueue_.clear();
    componentDestroyQueue_.clear();
}

void Scene::BroadcastApplicationPause(bool paused) {
    // Targets are gathered before any hook runs, since a hook may create objects and change the
    // lists being walked.
    std::vector<Handle<Component>> targets;
    for (auto& object : objects_)
        if (object->ActiveInHierarchy())
            for (auto& c : object->components_)
                if (c->awoken_) targets.emplace_back(c.get());
    for (auto& handle : targets)
        if (Component* c = handle.Get()) Guarded("OnApplicationPause", *c, [&] { c->OnApplicationPause(paused); });
}

// Unlike the pause broadcast, this also reaches awoken components on inactive objects.
void Scene::BroadcastApplicationQuit() {
    std::vector<Handle<Component>> targets;
    for (auto& object : objects_)
        for (auto& c : object->components_)
            if (c->awoken_) targets.emplace_back(c.get());
    for (auto& handle : targets)
        if (Component* c = handle.Get()) Guarded("OnApplicationQuit", *c, [&] { c->OnApplicationQuit(); });
}

} // namespace engine
