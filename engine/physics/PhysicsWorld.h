#pragma once
// The trigger contacts of the loaded objects. Step() runs once per frame in the frame loop's
// contact phase (after Update, routines and tweens have moved things, before the deferred
// destroys), on the main thread; it does not depend on any clock, so contacts are still
// checked while the game is paused (nothing moves then, so nothing new happens).
//
// A step:
//  1. places every listed collider (Collider::WorldVolume);
//  2. tests each sensor against every other collider (plain against plain is never tested);
//  3. a pair that overlaps now and did not at the end of the last step is a new contact.
//     For each new contact, in the order found: the enabled components of the sensor's object
//     get OnTriggerEnter(other collider), then those of the other object get
//     OnTriggerEnter(sensor collider) (for two sensors: the one listed first goes first).
//     A side whose collider left play while earlier handlers ran (its object deactivated,
//     the collider disabled) gets nothing. An exception from a handler is logged and the step
//     goes on.
// A contact lasts while both stay listed and overlapping: leaving and coming back is a new
// contact, and so is a collider taken out (deactivated, disabled, destroyed) and listed again
// while it still overlaps. Colliders of the same object never meet.
//
// Cost: one volume per collider and one test per (sensor, collider) pair; the contact lists
// are kept sorted and merged, and their buffers only grow, so steady steps allocate nothing.
// Reached through engine::Physics(); the host installs it. A collider enabled while no world
// is installed is not listed.

#include "engine/core/Service.h"
#include "engine/physics/TriggerVolume.h"

#include <cstdint>
#include <span>
#include <vector>

namespace engine {

class Collider;

class PhysicsWorld {
public:
    PhysicsWorld() = default;
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    void Step();

    std::span<Collider* const> Colliders() const { return colliders_; }
    // Contacts that lasted to the end of the last step.
    int ContactCount() const { return static_cast<int>(contacts_.size()); }
    bool AreTouching(const Collider& a, const Collider& b) const;

    // Pre-sizes the step buffers for this many colliders (a level warms it for its arrows).
    void Reserve(int colliders);

private:
    friend class Collider;

    struct Contact {
        uint64_t key;    // both collider ids, smaller first
        Collider* first; // the sensor (or the sensor listed first)
        Collider* second;
        int order; // position in this step's search, for delivering in the order found
    };

    static uint64_t PairKey(const Collider& a, const Collider& b);

    void Add(Collider& collider);
    void Remove(Collider& collider);
    void FindContacts();
    void CollectNewContacts();
    void DeliverNewContacts();
    void Deliver(Collider& receiver, Collider& other);

    std::vector<Collider*> colliders_;
    std::vector<TriggerVolume> volumes_; // per listed collider, this step
    std::vector<Contact> contacts_;      // sorted by key
    std::vector<Contact> found_;         // this step's overlaps, sorted by key
    std::vector<Contact> newContacts_;   // in the order found
};

inline PhysicsWorld& Physics() { return Service<PhysicsWorld>::Get(); }

} // namespace engine
