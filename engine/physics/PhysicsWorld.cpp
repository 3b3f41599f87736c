#include "engine/physics/PhysicsWorld.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"

#include <algorithm>
#include <exception>

namespace engine {

PhysicsWorld::~PhysicsWorld() {
    // Colliders outliving the world must not reach back into it.
    for (Collider* c : colliders_) c->world_ = nullptr;
}

void PhysicsWorld::Reserve(int colliders) {
    const auto n = static_cast<size_t>(std::max(colliders, 0));
    colliders_.reserve(n);
    volumes_.reserve(n);
    contacts_.reserve(n);
    found_.reserve(n);
    newContacts_.reserve(n);
}

uint64_t PhysicsWorld::PairKey(const Collider& a, const Collider& b) {
    uint64_t x = a.Id().index;
    uint64_t y = b.Id().index;
    return x < y ? (x << 32) | y : (y << 32) | x;
}

bool PhysicsWorld::AreTouching(const Collider& a, const Collider& b) const {
    const uint64_t key = PairKey(a, b);
    auto it = std::lower_bound(contacts_.begin(), contacts_.end(), key,
                               [](const Contact& c, uint64_t k) { return c.key < k; });
    return it != contacts_.end() && it->key == key;
}

void PhysicsWorld::Add(Collider& collider) {
    if (collider.world_) return;
    collider.world_ = this;
    colliders_.push_back(&collider);
}

void PhysicsWorld::Remove(Collider& collider) {
    if (collider.world_ != this) return;
    collider.world_ = nullptr;
    std::erase(colliders_, &collider);
    // Its contacts end now, so being listed again while overlapping is a new contact.
    std::erase_if(contacts_, [&](const Contact& c) { return c.first == &collider || c.second == &collider; });
}

void PhysicsWorld::Step() {
    FindContacts();
    CollectNewContacts();
    DeliverNewContacts();
}

void PhysicsWorld::FindContacts() {
    const size_t count = colliders_.size();
    volumes_.resize(count);
    for (size_t i = 0; i < count; ++i) volumes_[i] = colliders_[i]->WorldVolume();

    found_.clear();
    for (size_t s = 0; s < count; ++s) {
        Collider& sensor = *colliders_[s];
        if (!sensor.IsSensor()) continue;
        for (size_t o = 0; o < count; ++o) {
            Collider& other = *colliders_[o];
            // A pair of sensors is found once, from the one listed first.
            if (o == s || (other.IsSensor() && o < s)) continue;
            if (&other.GetGameObject() == &sensor.GetGameObject()) continue;
            if (!TriggerVolume::Overlaps(volumes_[s], volumes_[o])) continue;
            found_.push_back({PairKey(sensor, other), &sensor, &other, static_cast<int>(found_.size())});
        }
    }
    std::sort(found_.begin(), found_.end(), [](const Contact& a, const Contact& b) { return a.key < b.key; });
}

// Both lists are sorted by key: one merge walk finds the overlaps that were not contacts.
void PhysicsWorld::CollectNewContacts() {
    newContacts_.clear();
    auto old = contacts_.begin();
    for (const Contact& contact : found_) {
        while (old != contacts_.end() && old->key < contact.key) ++old;
        if (old == contacts_.end() || old->key != contact.key) newContacts_.push_back(contact);
    }
    contacts_.swap(found_);
    std::sort(newContacts_.begin(), newContacts_.end(),
              [](const Contact& a, const Contact& b) { return a.order < b.order; });
}

void PhysicsWorld::DeliverNewContacts() {
    // Handlers may take colliders out of play (and so out of contacts_), never destroy them:
    // destruction waits for the end of the frame, so the pointers here stay valid.
    for (const Contact& contact : newContacts_) {
        Deliver(*contact.first, *contact.second);
        Deliver(*contact.second, *contact.first);
    }
    newContacts_.clear();
}

void PhysicsWorld::Deliver(Collider& receiver, Collider& other) {
    if (receiver.world_ != this) return;
    GameObject& object = receiver.GetGameObject();
    // By index: a handler may add components to its object.
    for (size_t i = 0; i < object.Components().size(); ++i) {
        Component& component = *object.Components()[i];
        if (!component.Enabled() || !object.ActiveInHierarchy()) continue;
        try {
            component.OnTriggerEnter(other);
        } catch (const std::exception& e) {
            Log::Error("physics: OnTriggerEnter of a component on \"{}\" failed: {}", object.Name(), e.what());
        }
    }
}

} // namespace engine
