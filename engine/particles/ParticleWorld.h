#pragma once
// The frame loop's particle phase: steps every ParticleSystem enabled on an active object by
// the frame's game delta (engine::Time().DeltaTime(), so a time scale of 0 freezes every
// effect), once per frame after the Update phase, in the order they were enabled. A system
// enabled during the phase waits for the next frame; one deactivated by a stopped callback
// (a pooled effect going back) is skipped. Reached through engine::Particles(); the host
// installs it. A system enabled while no world is installed is not stepped. Main thread only.

#include "engine/core/ComponentList.h"
#include "engine/core/Service.h"

#include <span>

namespace engine {

class ParticleSystem;

class ParticleWorld {
public:
    ParticleWorld() = default;
    ~ParticleWorld();
    ParticleWorld(const ParticleWorld&) = delete;
    ParticleWorld& operator=(const ParticleWorld&) = delete;

    // Steps by engine::Time().DeltaTime().
    void Update();
    // Steps by an explicit game delta, seconds.
    void Update(float deltaSeconds);

    size_t SystemCount() const { return systems_.Size(); }
    // The share of their particles every system emits (rates and bursts), 0..1: low-power
    // mode draws fewer.
    float EmissionShare() const { return emissionShare_; }
    void SetEmissionShare(float share) { emissionShare_ = share < 0 ? 0 : (share > 1 ? 1 : share); }
    // The stepped systems, in the order they were enabled: what the world drawer paints after
    // the frame (read outside Update).
    std::span<ParticleSystem* const> Systems() const { return systems_.Items(); }

private:
    friend class ParticleSystem;

    void Add(ParticleSystem& system);
    void Remove(ParticleSystem& system);

    ComponentList<ParticleSystem> systems_;
    float emissionShare_ = 1;
};

inline ParticleWorld& Particles() { return Service<ParticleWorld>::Get(); }

} // namespace engine
