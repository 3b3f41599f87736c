/*
 * Keeps one bucket per prefab, keyed by the prefab's address, with handles to the waiting copies
 * and a count of the copies made. Spawn takes a waiting copy or makes one, places and activates
 * it, then tells its Poolable components. Despawn tells them first, deactivates the copy and files
 * it under the prefab its PoolMember names. Waiting copies are held by handle, so one destroyed in
 * the meantime is noticed when the list is read.
 */
#include "engine/pool/Pool.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/pool/PoolMember.h"

namespace engine {

GameObject& Pool::TakeOrCreate(const Prefab& prefab, Bucket& bucket) {
    // The copy given back last goes out first; handles whose object is gone or about to be
    // destroyed are dropped on the way.
    while (!bucket.available.empty()) {
        Handle<GameObject> handle = bucket.available.back();
        bucket.available.pop_back();
        if (GameObject* object = handle.Get(); object && !object->IsDestroyPending()) return *object;
    }
    return Create(prefab, bucket);
}

GameObject& Pool::Create(const Prefab& prefab, Bucket& bucket) {
    Scene& scene = ActiveScene();
    GameObject* object;
    {
        Scene::AwakeBatch batch(scene);
        object = &prefab.Instantiate(scene);
        PoolMember& member = object->AddComponent<PoolMember>();
        member.source = &prefab;
    }
    // Counts copies ever made: one destroyed later is not subtracted.
    ++bucket.created;
    // Room for every copy to wait at once, so a Despawn never grows the list.
    bucket.available.reserve(static_cast<size_t>(bucket.created));
    return *object;
}

GameObject& Pool::Spawn(const Prefab& prefab, Vector3 position, Quaternion rotation, Transform* parent) {
    Bucket& bucket = buckets_[&prefab];
    GameObject& object = TakeOrCreate(prefab, bucket);
    object.GetComponent<PoolMember>()->inPool = false;
    Transform& t = object.GetTransform();
    // The parent comes first, so the position and rotation set after it are the ones that hold.
    t.SetParent(parent, true);
    t.SetPosition(position);
    t.SetRotation(rotation);
    object.SetActive(true);
    Notify(object, true);
    return object;
}

void Pool::Despawn(GameObject& object) {
    PoolMember* member = object.GetComponent<PoolMember>();
    if (!member || member->inPool) {
        Log::Warning("pool: \"{}\" {}", object.Name(),
                     member ? "is already in the pool" : "did not come from the pool");
        return;
    }
    Notify(object, false);
    member->inPool = true;
    object.SetActive(false);
    buckets_[member->source].available.push_back(Handle<GameObject>(object));
}

void Pool::Prewarm(const Prefab& prefab, int count) {
    Bucket& bucket = buckets_[&prefab];
    // With count 5 and 2 usable copies waiting this makes 3, with 5 or more waiting none. The new
    // copies get no OnDespawn.
    for (int missing = count - AvailableCount(prefab); missing > 0; --missing) {
        GameObject& object = Create(prefab, bucket);
        object.GetComponent<PoolMember>()->inPool = true;
        object.SetActive(false);
        bucket.available.push_back(Handle<GameObject>(object));
    }
}

int Pool::AvailableCount(const Prefab& prefab) const {
    auto it = buckets_.find(&prefab);
    if (it == buckets_.end()) return 0;
    int n = 0;
    // Stale handles stay in the list until TakeOrCreate pops them, so its length can exceed this
    // count.
    for (const auto& handle : it->second.available)
        if (GameObject* o = handle.Get(); o && !o->IsDestroyPending()) ++n;
    return n;
}

int Pool::CreatedCount(const Prefab& prefab) const {
    auto it = buckets_.find(&prefab);
    return it == buckets_.end() ? 0 : it->second.created;
}

void Pool::Notify(GameObject& object, bool spawned) {
    // The scratch list is reused so that steady spawns allocate nothing.
    scratch_.clear();
    object.GetComponentsInChildren<Poolable>(scratch_, true);
    for (Poolable* p : scratch_) {
        if (spawned)
            p->OnSpawn();
        else
            p->OnDespawn();
    }
}

} // namespace engine
