/*
 * Ties each system to one world through its back pointer, which Add and Remove change together
 * with the list that Update walks.
 */
#include "engine/particles/ParticleWorld.h"

#include "engine/particles/ParticleSystem.h"
#include "engine/time/FrameTime.h"

namespace engine {

ParticleWorld::~ParticleWorld() {
    // Systems outliving the world must not reach back into it.
    for (ParticleSystem* s : systems_.Items()) s->world_ = nullptr;
}

void ParticleWorld::Update() { Update(Time().DeltaTime()); }

void ParticleWorld::Update(float deltaSeconds) {
    systems_.ForEach([deltaSeconds](ParticleSystem& s) { s.Advance(deltaSeconds); });
}

void ParticleWorld::Add(ParticleSystem& system) {
    // A system already in a world stays there, so a repeated call cannot list it twice.
    if (system.world_) return;
    system.world_ = this;
    systems_.Add(system);
}

void ParticleWorld::Remove(ParticleSystem& system) {
    if (system.world_ != this) return;
    system.world_ = nullptr;
    systems_.Remove(system);
}

} // namespace engine
