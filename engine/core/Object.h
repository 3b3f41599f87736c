#pragma once
// Base of every engine object (GameObject, Component). Each object owns a slot in the
// process-wide object table; a Handle names the slot and its generation, so a handle to a
// destroyed object reads as empty — the "destroyed object" test — and never dangles.
// Handles are 8 bytes, trivially copyable, and copying one never allocates. Main thread only.

#include "engine/core/Assert.h"

#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace engine {

struct ObjectId {
    uint32_t index = 0; // 0 is never used: a default id names no object
    uint32_t generation = 0;
    constexpr bool operator==(const ObjectId&) const = default;
};

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectId Id() const { return id_; }

    // The live object of an id, or null once it was destroyed.
    static Object* Resolve(ObjectId id);

private:
    ObjectId id_;
};

template <typename T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* object) : id_(object ? object->Id() : ObjectId{}) {}
    Handle(T& object) : id_(object.Id()) {}
    template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Handle(const Handle<U>& other) : id_(other.Id()) {}

    // Null once the object has been destroyed (at the end of the frame of its Destroy).
    T* Get() const { return static_cast<T*>(Object::Resolve(id_)); }
    explicit operator bool() const { return Get() != nullptr; }
    T* operator->() const {
        T* t = Get();
        BR_ASSERT(t != nullptr, "handle used after its object was destroyed; test it first");
        return t;
    }
    T& operator*() const { return *operator->(); }

    ObjectId Id() const { return id_; }
    bool operator==(const Handle& o) const { return id_ == o.id_; }
    void Reset() { id_ = {}; }

private:
    ObjectId id_;
};

// True when the handle's object is gone (or it never named one).
template <typename T>
bool IsDestroyed(const Handle<T>& handle) {
    return handle.Get() == nullptr;
}

} // namespace engine
