#pragma once
// A pooled hit effect (a copy of the scene's effect template): taken from the pool where an
// arrow was struck, tinted with the lane's colour, it plays its first particle system with
// the children, and goes back to the pool when that system reports that it has stopped (a
// non-looping effect, once its last particle died). Particles run on game time in the
// particle phase; main thread only.

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/pool/Pool.h"

#include <vector>

namespace game {

class ParticleColor : public engine::Component, public engine::Poolable {
public:
    // Every particle system of the effect, the first one being the effect's own; collected
    // by Cache when the template did not set them.
    std::vector<engine::ParticleSystem*> particleSystem;

    void Cache();
    // The start colour of every system: particles emitted from now on take it.
    void ChangeColor(engine::Color color);

    void Awake() override;
    void OnSpawn() override;
    void OnDespawn() override {}
};

} // namespace game
