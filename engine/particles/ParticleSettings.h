#pragma once
// How a ParticleSystem emits and moves its particles: the values a scene builder or a content
// file sets. Seconds of game time, world units, colours 0..1. Ranges draw uniformly between
// their ends for each new particle. Read every step, so changes apply from the next one (the
// capacity from the next Play or Emit).

#include "engine/core/Color.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

struct ParticleRange {
    float min = 0;
    float max = 0;

    constexpr ParticleRange() = default;
    constexpr ParticleRange(float value) : min(value), max(value) {}
    constexpr ParticleRange(float lo, float hi) : min(lo), max(hi) {}
};

// `count` particles when the cycle's time reaches `time` (0 <= time < duration), every cycle.
struct ParticleBurst {
    float time = 0;
    int count = 0;
};

enum class ParticleSimulationSpace {
    Local, // particles move with the object (positions in its local space)
    World, // particles stay where they were emitted when the object moves
};

enum class ParticleShape {
    Sphere, // from a ball of `shapeRadius`, outwards in every direction
    Cone,   // from a disc of `shapeRadius` in the local x/z plane, upwards (+y) within `coneAngle`
};

struct ParticleSettings {
    float duration = 5;      // seconds of one emission cycle
    bool looping = true;     // cycles without end; otherwise emits for one cycle
    bool playOnAwake = true; // plays when the object becomes active
    float startDelay = 0;    // seconds from Play to the first emission
    ParticleRange startLifetime{5};
    ParticleRange startSpeed{5};
    ParticleRange startSize{1};
    Color startColor = Color::White();
    Color endColor = Color::White(); // multiplies the start colour at the end of a life (alpha 0 fades out)
    float endSizeMultiplier = 1;     // size at the end of a life, as a fraction of the start size
    float gravityModifier = 0;       // × 9.81 units/s² downwards (world -y; local -y in Local space)
    int maxParticles = 1000;         // capacity: particles beyond it are not emitted
    ParticleSimulationSpace simulationSpace = ParticleSimulationSpace::Local;
    float rateOverTime = 10; // particles per second while emitting
    std::vector<ParticleBurst> bursts;
    ParticleShape shape = ParticleShape::Cone;
    float shapeRadius = 1;
    float coneAngle = 25;    // degrees
    std::string texture;     // image drawn for each particle; empty: a soft round dot
    uint32_t randomSeed = 0; // 0: a seed of its own, different for each system
};

} // namespace engine
