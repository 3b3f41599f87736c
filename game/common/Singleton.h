#pragma once
// Base of the game's single-instance services (SoundManager, UIManager, GameManager, ...).
// Instance() finds the service in the loaded scene (an instance placed by a scene builder
// lives and dies with its scene) or, when there is none, creates a persistent object named
// "<Type> (Singleton)" that survives scene loads. A cached instance whose object was destroyed
// counts as empty, so after a scene change the next access finds the new scene's instance.
// Main thread only; the lock only guards the find-or-create step.
//
// Which global for what. Everything reached without being handed in is one of these four, and
// each goes with the run that made it, so a new host (every test) starts afresh:
//   engine::Service<T>         what the host or a test installs for a run with a ServiceScope:
//                              clocks, store, audio, settings, the wall clock, the ad SDKs.
//   Singleton<T>               the game's single-instance components (managers, the popup
//                              manager of a scene) and its run-long state: GlobalData holds the
//                              flags that outlive scenes but not the run (IsInit,
//                              ResumeFromAds, the rainbow offer's Showable).
//   CurrentInstance<I>         the live implementer of an interface that a higher folder
//                              provides (the level controller, the menu's hero), so a lower
//                              folder calls up without including it.
//   Injector                   a registry of InjectItem components found by type.
// Game state is never kept in a plain mutable static field, which would outlive the host and
// leak from one test into the next; the one exception, Timer's quit flag, is set afresh by
// Timer::OnLoad when the game's scenes are registered for a run.

#include "engine/core/Scene.h"
#include "engine/core/TypeName.h"

#include <mutex>

namespace game {

template <typename T>
class Singleton : public engine::Component {
public:
    static T& Instance() {
        std::lock_guard<std::recursive_mutex> guard(lock_);
        if (T* cached = instance_.Get()) return *cached;
        engine::Scene& scene = engine::ActiveScene();
        if (T* found = scene.FindObjectOfType<T>()) {
            instance_ = found;
            return *found;
        }
        return Create(scene);
    }

    // True when an instance was reached through Instance() and still lives; never searches.
    static bool HasInstance() { return static_cast<bool>(instance_); }

private:
    static T& Create(engine::Scene& scene) {
        // The instance is cached before its Awake runs, so Awake may reach Instance().
        engine::Scene::AwakeBatch batch(scene);
        engine::GameObject& object = scene.CreateObject(engine::TypeName<T>() + " (Singleton)");
        T& created = object.AddComponent<T>();
        instance_ = &created;
        scene.DontDestroyOnLoad(object);
        return created;
    }

    static inline engine::Handle<T> instance_;
    static inline std::recursive_mutex lock_;
};

} // namespace game
