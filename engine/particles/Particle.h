#pragma once
// One live particle of a ParticleSystem, as the renderer reads it. Position and velocity are in
// the system's simulation space (ParticleSettings::simulationSpace; ParticleSystem::WorldPosition
// turns a position into world units), sizes in world units, ages in seconds of game time.

#include "engine/core/Color.h"
#include "engine/core/Vector3.h"

namespace engine {

struct Particle {
    Vector3 position;
    Vector3 velocity; // units per second
    Color startColor;
    Color color; // now: start colour blended towards the end colour over its life
    float startSize = 1;
    float size = 1;     // now
    float age = 0;      // seconds since it was emitted
    float lifetime = 1; // seconds it lives

    float NormalizedAge() const { return lifetime > 0 ? age / lifetime : 1.0f; }
};

} // namespace engine
