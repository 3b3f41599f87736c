/*
 * Notes scene requests by name and carries them out in one fixed order: old objects go first, then
 * the listeners hear the old name, then the builder fills the scene. A queued request passes
 * through pending_ and ends in LoadSceneNow, the same path a direct load takes.
 */
#include "engine/core/SceneManager.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace engine {

void SceneManager::Register(std::string name, Builder builder) { builders_[std::move(name)] = std::move(builder); }

void SceneManager::LoadScene(const std::string& name) {
    if (!HasScene(name)) {
        Log::Error("engine: no scene named \"{}\"", name);
        return;
    }
    pending_ = name;
}

void SceneManager::ProcessPendingLoad() {
    if (pending_.empty()) return;
    // Emptying pending_ before the load lets a LoadScene made by a listener or builder stay queued
    // for the next call.
    std::string name;
    name.swap(pending_);
    LoadSceneNow(name);
}

void SceneManager::LoadSceneNow(const std::string& name) {
    auto it = builders_.find(name);
    BR_ASSERT(it != builders_.end(), "LoadSceneNow of a scene that was never registered");
    scene_.DestroySceneObjects();
    // The first load has no previous scene, so no listener runs.
    if (!active_.empty()) {
        std::string unloaded = active_;
        // Copy: a listener may add or remove listeners.
        auto listeners = listeners_;
        for (auto& [id, listener] : listeners) listener(unloaded);
    }
    active_ = name;
    Log::Info("engine: loading scene \"{}\"", name);
    Scene::AwakeBatch batch(scene_);
    it->second(scene_);
}

int SceneManager::AddSceneUnloadedListener(Listener listener) {
    int id = nextListenerId_++;
    listeners_.emplace_back(id, std::move(listener));
    return id;
}

void SceneManager::RemoveSceneUnloadedListener(int id) {
    std::erase_if(listeners_, [id](const auto& entry) { return entry.first == id; });
}

} // namespace engine
