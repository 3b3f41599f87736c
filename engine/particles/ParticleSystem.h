#pragma once
// A particle effect (a hit burst, the stage's sparks): emits particles by rate over time and
// bursts, moves them with their start velocity and gravity, and lets them die at the end of
// their lifetime. Particles live in a fixed-capacity array made at Play (or Emit), so
// simulating allocates nothing. Stepped once per frame in the particle phase (after Update)
// by the ParticleWorld on game time (a time scale of 0 freezes it), while enabled on an active
// object.
//
// States:
//   stopped  nothing alive, nothing emitted (the state at creation, and after the end)
//   playing  emitting (for one cycle, or cycling when looping) or, once emission has ended,
//            letting the living particles die out
//   paused   frozen where it was; Play resumes it
// Play starts a stopped system afresh (cycle time 0, after the start delay) and resumes a
// paused one. Stop ends emission; with StopEmittingAndClear the particles go too. Every call
// with withChildren = true also reaches each ParticleSystem on the objects under this one.
//
// Stopped notification: the callback set with SetOnStopped runs once each time the system
// becomes stopped from playing or paused: when the last particle dies after emission ended
// (a non-looping system past its duration, or after Stop), or at once on a Stop that clears
// or finds nothing alive. A looping system that plays on never sends it. Deactivating the
// object clears the system silently (no notification); becoming active again plays it when
// playOnAwake is set (at its next step, so settings made right after AddComponent count).
// Main thread only.

#include "engine/core/Component.h"
#include "engine/core/SmallFunction.h"
#include "engine/core/Vector3.h"
#include "engine/particles/Particle.h"
#include "engine/particles/ParticleSettings.h"

#include <cstdint>
#include <span>
#include <vector>

namespace engine {

class ParticleWorld;

enum class ParticleStopBehavior { StopEmitting, StopEmittingAndClear };

class ParticleSystem final : public Component {
public:
    ParticleSystem();
    explicit ParticleSystem(ParticleSettings settings);
    ~ParticleSystem() override;

    ParticleSettings& Settings() { return settings_; }
    const ParticleSettings& Settings() const { return settings_; }
    Color StartColor() const { return settings_.startColor; }
    // The colour of particles emitted from now on (living ones keep theirs).
    void SetStartColor(Color color) { settings_.startColor = color; }

    void Play(bool withChildren = true);
    void Pause(bool withChildren = true);
    void Stop(bool withChildren = true, ParticleStopBehavior behavior = ParticleStopBehavior::StopEmitting);
    // Removes every living particle; the state does not change.
    void Clear(bool withChildren = true);
    // Emits `count` particles now (a stopped system plays until they die, without emitting more).
    void Emit(int count);

    bool IsPlaying() const { return state_ == State::Playing; }
    bool IsPaused() const { return state_ == State::Paused; }
    bool IsStopped() const { return state_ == State::Stopped; }
    bool IsEmitting() const { return state_ != State::Stopped && emitting_; }
    int AliveCount() const { return alive_; }
    // Seconds into the current emission cycle (0 during the start delay).
    float CycleTime() const { return cycleTime_; }

    std::span<const Particle> Particles() const { return {particles_.data(), static_cast<size_t>(alive_)}; }
    Vector3 WorldPosition(const Particle& particle) const;

    void SetOnStopped(Action onStopped) { onStopped_ = std::move(onStopped); }

    // One step of deltaSeconds of game time (the ParticleWorld calls it; tests may too).
    void Advance(float deltaSeconds);

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class ParticleWorld;

    enum class State { Stopped, Playing, Paused };

    template <typename F>
    void ForSelfAndChildren(bool withChildren, F&& action);
    void PlaySelf();
    void PauseSelf();
    void StopSelf(ParticleStopBehavior behavior);
    void BecomeStopped();
    void EnsureCapacity();
    void EmitOne();
    void EmitOver(float from, float to); // the emission of cycle time [from, to)
    void UpdateParticles(float dt);
    float NextRandom(); // 0..1
    float Draw(ParticleRange range) { return range.min + (range.max - range.min) * NextRandom(); }
    Vector3 RandomDirection();

    ParticleSettings settings_;
    std::vector<Particle> particles_; // capacity; the first alive_ are living
    int alive_ = 0;
    State state_ = State::Stopped;
    bool emitting_ = false;
    bool playPending_ = false; // playOnAwake, at the next step
    float delayLeft_ = 0;
    float cycleTime_ = 0;
    float rateCarry_ = 0; // fraction of a particle owed by the rate
    uint32_t random_;
    Action onStopped_;
    ParticleWorld* world_ = nullptr; // the world this system is listed in, while enabled
};

} // namespace engine
