#pragma once
// Base of every behaviour attached to a GameObject. The engine calls the hooks below on the
// main thread, in the frame order written down in engine/platform/FrameLoop.cpp:
//
//   Awake            once, when the component first exists on an active object. Components made
//                    by a scene builder or a prefab are awoken after the whole tree is built,
//                    so references set by the builder are in place.
//   OnEnable         each time it becomes enabled on an active object (after Awake).
//   Start            once, in the start phase of the first frame in which it is enabled,
//                    before its first Update.
//   Update           every frame while enabled on an active object.
//   OnDisable        each time it stops being enabled and active (also before OnDestroy).
//   OnDestroy        once, at the end of the frame of its Destroy (or its object's).
//   OnTriggerEnter   once per new contact of a trigger volume of its object, after Update.
//   OnApplicationPause(true/false)  the app lost or regained the foreground.
//   OnApplicationQuit               the app is about to quit.
//
// Game time and real time for the hooks come from engine::Time() (engine/time/FrameTime.h).

#include "engine/core/Object.h"

namespace engine {

class Collider;
class GameObject;
class Scene;
class Transform;

class Component : public Object {
public:
    GameObject& GetGameObject() const { return *gameObject_; }
    Transform& GetTransform() const;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;

    template <typename T>
    T* GetComponent() const;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}

private:
    friend class GameObject;
    friend class Scene;

    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool awakePending_ = false; // waiting for the end of a scene build or a prefab copy
    bool started_ = false;
    bool startQueued_ = false;
    bool destroyPending_ = false;
    bool registered_ = false; // in the scene's update list
    int updateSlot_ = -1;
};

} // namespace engine

// GameObject completes this header (and defines GetComponent).
#include "engine/core/GameObject.h"
