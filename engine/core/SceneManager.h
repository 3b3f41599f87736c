#pragma once
// Scenes by name. A scene is built in code by its builder (game/scenes/), which creates the
// scene's objects and wires their references inside one awake batch. LoadScene takes effect
// at the end of the frame: every object not marked to survive scene loads is destroyed, the
// scene-unloaded listeners run, then the new scene is built. Main thread only.

#include "engine/core/Service.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace engine {

class Scene;

class SceneManager {
public:
    using Builder = std::function<void(Scene&)>;
    using Listener = std::function<void(const std::string& unloadedScene)>;

    explicit SceneManager(Scene& scene) : scene_(scene) {}

    void Register(std::string name, Builder builder);
    bool HasScene(const std::string& name) const { return builders_.contains(name); }

    // Queued; the last request of a frame wins.
    void LoadScene(const std::string& name);
    // Builds a scene at once; for hosts before the first frame, and for tests.
    void LoadSceneNow(const std::string& name);
    // End of frame, called by the frame loop.
    void ProcessPendingLoad();

    const std::string& ActiveSceneName() const { return active_; }

    int AddSceneUnloadedListener(Listener listener);
    void RemoveSceneUnloadedListener(int id);

private:
    Scene& scene_;
    std::map<std::string, Builder> builders_;
    std::string active_;
    std::string pending_;
    std::vector<std::pair<int, Listener>> listeners_;
    int nextListenerId_ = 1;
};

inline SceneManager& Scenes() { return Service<SceneManager>::Get(); }

} // namespace engine
