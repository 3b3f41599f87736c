/*
 * Simulates a pool of particles and decides when new ones are born. The live ones fill the first
 * alive_ slots of particles_ with no gaps: EmitOne appends at the end and UpdateParticles fills a
 * dead slot from the end. Advance drives each step: a pending automatic play, ageing and moving,
 * the start delay, the emission cycle, then the change to Stopped. Playing with emitting_ false
 * means that the particles left are dying out. Play, Pause, Stop and Clear apply to this system
 * first and then, if asked, to those below it.
 */
#include "engine/particles/ParticleSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/particles/ParticleWorld.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <numbers>

namespace engine {
namespace {

constexpr float kGravity = 9.81f;        // world units per second², downwards
constexpr float kShortestCycle = 0.001f; // seconds; a zero-length cycle would never end
constexpr float kPi = std::numbers::pi_v<float>;

// Seeds of systems that were not given one: distinct for each system, the same in every run.
uint32_t NextDefaultSeed() {
    static uint32_t counter = 0;
    uint32_t seed = 0x9E3779B9u * ++counter;
    // Zero must not become a seed: xorshift maps it to itself, so NextRandom would return 0
    // forever.
    return seed != 0 ? seed : 1;
}

// Visits every ParticleSystem on the objects under `root` (not root's own), by index: an
// action's callback may move objects in the tree.
template <typename F>
void ForEachChildSystem(Transform& root, F& action) {
    for (size_t i = 0; i < root.Children().size(); ++i) {
        Transform& child = *root.Children()[i];
        const auto& components = child.GetGameObject().Components();
        for (size_t k = 0; k < components.size(); ++k)
            if (auto* system = dynamic_cast<ParticleSystem*>(components[k].get())) action(*system);
        ForEachChildSystem(child, action);
    }
}

} // namespace

ParticleSystem::ParticleSystem() : random_(NextDefaultSeed()) {}

ParticleSystem::ParticleSystem(ParticleSettings settings)
    : settings_(std::move(settings)), random_(NextDefaultSeed()) {}

ParticleSystem::~ParticleSystem() {
    if (world_) world_->Remove(*this);
}

// Only marks the play as pending; the first Advance reads playOnAwake, so settings changed in
// between still count. PlaySelf and StopSelf clear the mark, so an explicit call wins over the
// automatic start.
void ParticleSystem::OnEnable() {
    if (ParticleWorld* world = Service<ParticleWorld>::TryGet()) world->Add(*this);
    playPending_ = true;
}

// Resets the state directly instead of through BecomeStopped, so disabling does not run the
// stopped callback.
void ParticleSystem::OnDisable() {
    if (world_) world_->Remove(*this);
    alive_ = 0;
    state_ = State::Stopped;
    emitting_ = false;
    playPending_ = false;
}

template <typename F>
void ParticleSystem::ForSelfAndChildren(bool withChildren, F&& action) {
    action(*this);
    if (withChildren) ForEachChildSystem(GetTransform(), action);
}

void ParticleSystem::Play(bool withChildren) {
    ForSelfAndChildren(withChildren, [](ParticleSystem& s) { s.PlaySelf(); });
}

void ParticleSystem::Pause(bool withChildren) {
    ForSelfAndChildren(withChildren, [](ParticleSystem& s) { s.PauseSelf(); });
}

void ParticleSystem::Stop(bool withChildren, ParticleStopBehavior behavior) {
    ForSelfAndChildren(withChildren, [behavior](ParticleSystem& s) { s.StopSelf(behavior); });
}

// Leaves state and emission as they are: an emitting system carries on, and one that was dying out
// becomes stopped in its next Advance.
void ParticleSystem::Clear(bool withChildren) {
    ForSelfAndChildren(withChildren, [](ParticleSystem& s) { s.alive_ = 0; });
}

void ParticleSystem::PlaySelf() {
    playPending_ = false;
    // Resuming keeps the delay, cycle time and rate carry where the pause left them.
    if (state_ == State::Paused) {
        state_ = State::Playing;
        return;
    }
    if (state_ == State::Playing && emitting_) return;
    EnsureCapacity();
    // A fixed seed is set again at each fresh start, so the same draws repeat.
    if (settings_.randomSeed != 0) random_ = settings_.randomSeed;
    state_ = State::Playing;
    emitting_ = true;
    delayLeft_ = std::max(settings_.startDelay, 0.0f);
    cycleTime_ = 0;
    rateCarry_ = 0;
}

void ParticleSystem::PauseSelf() {
    if (state_ == State::Playing) state_ = State::Paused;
}

void ParticleSystem::StopSelf(ParticleStopBehavior behavior) {
    playPending_ = false;
    if (state_ == State::Stopped) return;
    emitting_ = false;
    state_ = State::Playing; // a paused system stops too: what is left dies out
    if (behavior == ParticleStopBehavior::StopEmittingAndClear) alive_ = 0;
    // With particles left, Advance makes this change once the last one has died.
    if (alive_ == 0) BecomeStopped();
}

void ParticleSystem::BecomeStopped() {
    state_ = State::Stopped;
    emitting_ = false;
    if (!onStopped_) return;
    // The callback may replace itself (SetOnStopped) or send the object back to its pool.
    Action callback = onStopped_;
    try {
        // Runs after the state is set, so a Play from inside the callback is not overwritten.
        callback();
    } catch (const std::exception& e) {
        Log::Error("particles: stopped callback of \"{}\" failed: {}", GetGameObject().Name(), e.what());
    }
}

void ParticleSystem::EnsureCapacity() {
    const auto capacity = static_cast<size_t>(std::max(settings_.maxParticles, 0));
    // Shrinking cuts from the end: with 40 alive and a new capacity of 25, the first 25 live on.
    if (particles_.size() != capacity) particles_.resize(capacity);
    alive_ = std::min(alive_, static_cast<int>(capacity));
}

void ParticleSystem::Emit(int count) {
    EnsureCapacity();
    // Playing without emitting lets Advance age these particles and stop the system after the
    // last, with no cycle started.
    if (state_ == State::Stopped) {
        state_ = State::Playing;
        emitting_ = false;
    }
    for (int i = 0; i < count; ++i) EmitOne();
}

float ParticleSystem::NextRandom() {
    // xorshift32: a stream of its own, so effects never shift the game's random draws.
    random_ ^= random_ << 13;
    random_ ^= random_ >> 17;
    random_ ^= random_ << 5;
    // The top 24 bits fit a float exactly, so the result stays below 1; all 32 could round up to
    // 1.
    return static_cast<float>(random_ >> 8) / static_cast<float>(1u << 24);
}

Vector3 ParticleSystem::RandomDirection() {
    // A uniform z with a uniform angle spreads directions evenly over the sphere. For z = 0.6, r
    // is 0.8 and the length 1.
    float z = 2 * NextRandom() - 1;
    float phi = 2 * kPi * NextRandom();
    float r = std::sqrt(std::max(0.0f, 1 - z * z));
    return {r * std::cos(phi), r * std::sin(phi), z};
}

// Does nothing when the pool is full. The order of the random draws is part of what a fixed seed
// reproduces: reordering them changes those effects.
void ParticleSystem::EmitOne() {
    if (alive_ >= static_cast<int>(particles_.size())) return;
    Vector3 position;
    Vector3 direction;
    if (settings_.shape == ParticleShape::Sphere) {
        direction = RandomDirection();
        position = direction * (settings_.shapeRadius * NextRandom());
    } else {
        float tilt = settings_.coneAngle * NextRandom() * kPi / 180;
        float around = 2 * kPi * NextRandom();
        Vector3 radial{std::cos(around), 0, std::sin(around)};
        // The square root spreads particles evenly over the disc's area: a draw of 0.25 gives half
        // the radius, which encloses a quarter of the area.
        position = radial * (settings_.shapeRadius * std::sqrt(NextRandom()));
        direction = Vector3::Up() * std::cos(tilt) + radial * std::sin(tilt);
    }
    Vector3 velocity = direction * Draw(settings_.startSpeed);
    if (settings_.simulationSpace == ParticleSimulationSpace::World) {
        const Transform& t = GetTransform();
        position = t.TransformPoint(position);
        // Rotation only, so the object's scale does not change the speed.
        velocity = t.Rotation() * velocity;
    }
    Particle& p = particles_[static_cast<size_t>(alive_++)];
    p.position = position;
    p.velocity = velocity;
    p.startColor = p.color = settings_.startColor;
    p.startSize = p.size = Draw(settings_.startSize);
    p.age = 0;
    p.lifetime = Draw(settings_.startLifetime);
}

// Covers from <= time < to, so a burst on the border of two steps fires once.
void ParticleSystem::EmitOver(float from, float to) {
    const float share = ::engine::Particles().EmissionShare();
    rateCarry_ += std::max(settings_.rateOverTime, 0.0f) * share * (to - from);
    const int fromRate = static_cast<int>(rateCarry_);
    // The fraction waits for the next step: at 10 per second and full share, steps of 0.25 s emit
    // 2, then 3.
    rateCarry_ -= static_cast<float>(fromRate);
    for (int i = 0; i < fromRate; ++i) EmitOne();
    for (const ParticleBurst& burst : settings_.bursts)
        if (burst.time >= from && burst.time < to) {
            // A reduced share never silences a burst: at 0.25, a count of 10 gives 3 and a count
            // of 1 still gives 1.
            const int count = burst.count > 0 ? std::max(1, static_cast<int>(std::lround(burst.count * share))) : 0;
            for (int i = 0; i < count; ++i) EmitOne();
        }
}

void ParticleSystem::UpdateParticles(float dt) {
    const Vector3 gravity{0, -kGravity * settings_.gravityModifier * dt, 0};
    const Color end = settings_.endColor;
    for (int i = 0; i < alive_;) {
        Particle& p = particles_[static_cast<size_t>(i)];
        p.age += dt;
        if (p.age >= p.lifetime) {
            p = particles_[static_cast<size_t>(--alive_)]; // the last living one takes its place
            // i stays put, so the particle just moved here is updated in this step too.
            continue;
        }
        p.velocity += gravity;
        p.position += p.velocity * dt;
        const float f = p.NormalizedAge();
        // At half its life, a channel starting at 0.8 with end 0.5 is 0.8 × 0.75 = 0.6.
        p.color = {p.startColor.r * (1 + (end.r - 1) * f), p.startColor.g * (1 + (end.g - 1) * f),
                   p.startColor.b * (1 + (end.b - 1) * f), p.startColor.a * (1 + (end.a - 1) * f)};
        p.size = p.startSize * (1 + (settings_.endSizeMultiplier - 1) * f);
        ++i;
    }
}

void ParticleSystem::Advance(float deltaSeconds) {
    if (playPending_) {
        playPending_ = false;
        if (settings_.playOnAwake) PlaySelf();
    }
    if (state_ != State::Playing) return;
    // Runs before emission, so new particles are first aged and moved in the next step.
    UpdateParticles(deltaSeconds);
    float left = deltaSeconds;
    if (emitting_ && delayLeft_ > 0) {
        float waited = std::min(delayLeft_, left);
        delayLeft_ -= waited;
        left -= waited;
    }
    const float duration = std::max(settings_.duration, kShortestCycle);
    // Splits a step at cycle ends: with duration 5, cycle time 4.9 and 0.3 s left, a looping
    // system emits over 4.9 to 5, then 0 to 0.2.
    while (emitting_ && left > 0) {
        const float room = duration - cycleTime_;
        if (left < room) {
            EmitOver(cycleTime_, cycleTime_ + left);
            cycleTime_ += left;
            break;
        }
        EmitOver(cycleTime_, duration);
        left -= room;
        if (settings_.looping) {
            cycleTime_ = 0;
        } else {
            cycleTime_ = duration;
            emitting_ = false;
        }
    }
    // Comes last because the callback may restart or disable this system.
    if (!emitting_ && alive_ == 0) BecomeStopped();
}

Vector3 ParticleSystem::WorldPosition(const Particle& particle) const {
    // EmitOne already put these in world space; local ones follow the object's current transform.
    if (settings_.simulationSpace == ParticleSimulationSpace::World) return particle.position;
    return GetTransform().TransformPoint(particle.position);
}

} // namespace engine
