#pragma once
// Object pool: copies of a prefab are taken (Spawn) and given back (Despawn) instead of being
// created and destroyed, so steady frames allocate nothing. A given-back copy is deactivated
// and kept for the next Spawn of the same prefab. Components that implement Poolable hear
// OnSpawn after the copy is active and placed, and OnDespawn before it is deactivated.
// Pooled copies belong to the scene: a scene load destroys them, and the pool forgets them.
// Main thread only.

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Service.h"
#include "engine/core/Vector3.h"

#include <unordered_map>
#include <vector>

namespace engine {

class Poolable {
public:
    virtual ~Poolable() = default;
    virtual void OnSpawn() {}
    virtual void OnDespawn() {}
};

class Pool {
public:
    // A copy at a world position and rotation, under parent (world values kept) or at the top.
    GameObject& Spawn(const Prefab& prefab, Vector3 position, Quaternion rotation, Transform* parent = nullptr);
    // Gives a spawned copy back. Despawning an object that did not come from the pool, or
    // that is already in it, is logged and ignored.
    void Despawn(GameObject& object);
    // Makes copies until `count` are waiting in the pool.
    void Prewarm(const Prefab& prefab, int count);

    int AvailableCount(const Prefab& prefab) const;
    int CreatedCount(const Prefab& prefab) const;

private:
    struct Bucket {
        std::vector<Handle<GameObject>> available;
        int created = 0;
    };

    GameObject& TakeOrCreate(const Prefab& prefab, Bucket& bucket);
    GameObject& Create(const Prefab& prefab, Bucket& bucket);
    void Notify(GameObject& object, bool spawned);

    std::unordered_map<const Prefab*, Bucket> buckets_;
    std::vector<Poolable*> scratch_;
};

inline Pool& GetPool() { return Service<Pool>::Get(); }

} // namespace engine
