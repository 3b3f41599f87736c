/*
 * Drives particle systems through a real scene and particle world in fixed steps, and checks
 * counts, ages, motion, play state and the stopped callback after a known number of steps. A test
 * takes quiet settings, switches on just what it examines, makes the system and then steps the
 * world. Step counts carry the timing: a burst at time 0 is emitted in step 1 and its particles
 * begin to age in step 2, so many expectations sit one step past the round number.
 */
#include "engine/particles/ParticleSystem.h"

#include "engine/core/Scene.h"
#include "engine/core/Service.h"
#include "engine/particles/ParticleWorld.h"
#include "engine/time/FrameTime.h"

#include <gtest/gtest.h>

#include <cmath>

namespace engine::test {
namespace {

// Steps of 1/64 s are exact in binary, so ages and cycle times land on the times they mean.
constexpr float kStep = 1.0f / 64;

// Holds the scene, clock and world that one test shares among its systems. Settings must be
// complete before Make, because a system that plays on awake starts as soon as the component is
// added. Its first particles still wait for the first step.
struct ParticleFixture {
    // A system with long-lived, motionless particles and no emission of its own.
    ParticleSettings Quiet() {
        ParticleSettings s;
        s.rateOverTime = 0;
        s.startLifetime = 100;
        s.startSpeed = 0;
        // One cycle is 64 steps of kStep, and without looping the emission ends there.
        s.duration = 1;
        s.looping = false;
        return s;
    }

    // The scene owns the object, so the returned reference holds as long as the fixture does. A
    // parent transform puts the new object under another, which the tests of parent and child
    // systems need.
    ParticleSystem& Make(ParticleSettings settings, std::string name = "Effect", Transform* parent = nullptr) {
        GameObject& object = scene.CreateObject(std::move(name), parent);
        return object.AddComponent<ParticleSystem>(std::move(settings));
    }

    // Passes the step straight to the world, so the fixture's FrameTime plays no part here. After
    // n steps a particle from a burst at 0 has the age (n - 1) / 64 s.
    void Steps(int count, float step = kStep) {
        for (int i = 0; i < count; ++i) particles.Update(step);
    }

    Scene scene;
    FrameTime time;
    ParticleWorld particles;

private:
    // Make hands neither the world nor the clock to a system; these scopes provide them. They are
    // declared after the objects they refer to, so they are built later and destroyed earlier.
    ServiceScope<Scene> sceneScope_{scene};
    ServiceScope<FrameTime> timeScope_{time};
    ServiceScope<ParticleWorld> particlesScope_{particles};
};

TEST(ParticleSystem, BurstsEmitWhenTheCycleReachesThem) {
    ParticleFixture f;
    ParticleSettings s = f.Quiet();
    s.bursts = {{0, 10}, {0.5f, 5}};
    ParticleSystem& p = f.Make(s);
    f.Steps(1); // plays on awake: the burst at 0 comes with the first step
    EXPECT_TRUE(p.IsPlaying());
    EXPECT_EQ(p.AliveCount(), 10);
    f.Steps(31); // up to 0.5 s
    EXPECT_EQ(p.AliveCount(), 10);
    // Step 33 starts at cycle time 32/64 = 0.5 s. A burst belongs to the step that starts at its
    // time, not to the one that ends there, which is why 32 steps still show 10.
    f.Steps(1);
    EXPECT_EQ(p.AliveCount(), 15);
    f.Steps(100); // the cycle is over: no more bursts
    EXPECT_EQ(p.AliveCount(), 15);
    EXPECT_FALSE(p.IsEmitting());
}

TEST(ParticleSystem, LoopingSystemBurstsEveryCycleAndRateAddsUp) {
    ParticleFixture f;
    ParticleSettings s = f.Quiet();
    s.looping = true;
    s.bursts = {{0, 3}};
    ParticleSystem& bursts = f.Make(s);
    ParticleSettings r = f.Quiet();
    r.rateOverTime = 10;
    ParticleSystem& rate = f.Make(r);
    f.Steps(160); // 2.5 s
    // Cycles begin at 0, 1 and 2 s, in steps 1, 65 and 129, so three bursts of 3 have come by 2.5
    // s.
    EXPECT_EQ(bursts.AliveCount(), 9);
    EXPECT_EQ(rate.AliveCount(), 10); // one second of emission at 10 per second
}

TEST(ParticleSystem, ParticlesDieAtTheEndOfTheirLifetime) {
    ParticleFixture f;
    ParticleSettings s = f.Quiet();
    s.startLifetime = 0.5f;
    s.bursts = {{0, 4}};
    ParticleSystem& p = f.Make(s);
    f.Steps(32); // emitted in step 1, aged 31 steps since
    EXPECT_EQ(p.AliveCount(), 4);
    EXPECT_NEAR(p.Particles()[0].age, 31 * kStep, 1e-6f);
    // A particle goes in the step in which its age reaches its lifetime: 32/64 = 0.5 s.
    f.Steps(1); // age 0.5
    EXPECT_EQ(p.AliveCount(), 0);
}

TEST(ParticleSystem, CapacityLimitsTheLiving) {
    ParticleFixture f;
    ParticleSettings s = f.Quiet();
    s.maxParticles = 5;
    s.bursts = {{0, 10}};
    ParticleSystem& p = f.Make(s);
    f.Steps(1);
    // The part of a burst that finds no room is dropped: 5 of the 10 are emitted.
    EXPECT_EQ(p.AliveCount(), 5);
    EXPECT_EQ(p.Particles().size(), 5u);
}

TEST(ParticleSystem, StartColourSetAtRunTimeColoursNewParticlesOnly) {
    ParticleFixture f;
    ParticleSettings s = f.Quiet();
    s.playOnAwake = false;
    s.startLifetime = 1;
    s.endColor = Color(1, 1, 1, 0); // fades out over a life
    ParticleSystem& p = f.Make(s);
    p.SetStartColor(Color::Red());
    // With no rate and no bursts, the two Emit calls are the sole source of particles, so their
    // order gives the indices below.
    p.Play();
    p.Emit(1);
    p.SetStartColor(Color(0, 0, 1));
    p.Emit(1);
    f.Steps(32); // half a life
    ASSERT_EQ(p.AliveCount(), 2);
    EXPECT_EQ(p.Particles()[0].startColor, Color::Red());
    EXPECT_EQ(p.Particles()[1].startColor, Color(0, 0, 1));
    // Alpha runs from 1 to 0 over a life of 1 s, so half a life leaves 0.5. Red is 1 at both ends
    // and stays exactly 1.
    EXPECT_NEAR(p.Particles()[0].color.a, 0.5f, 1e-5f);
    EXPECT_EQ(p.Particles()[0].color.r, 1.0f);
}

TEST(ParticleSystem, GravityAndSpeedMoveParticles) {
    ParticleFixture f;
    ParticleSettings s = f.Quiet();
    s.gravityModifier = 1;
    s.simulationSpace = ParticleSimulationSpace::World;
    s.shapeRadius = 0; // from the object's own position
    s.bursts = {{0, 1}};
    ParticleSystem& p = f.Make(s);
    // Moved before the first step, because the burst takes the object's position at the moment it
    // is emitted.
    p.GetTransform().SetPosition({3, 10, 0});
    f.Steps(65); // a second after the burst
    const Particle& fallen = p.Particles()[0];
    EXPECT_NEAR(fallen.velocity.y, -9.81f, 1e-3f);
    // One second of fall covers about 4.9 units; the looser bound of 4.5 leaves room for the error
    // of stepwise integration.
    EXPECT_LT(fallen.position.y, 10 - 4.5f);
    EXPECT_NEAR(fallen.position.x, 3, 1e-5f);
    p.GetTransform().SetPosition({0, 0, 0}); // world-space particles stay behind
    EXPECT_NEAR(p.WorldPosition(fallen).x, 3, 1e-5f);
}

TEST(ParticleSystem, SphereShapeSendsParticlesOutwardsAtTheirSpeed) {
    ParticleFixture f;
    ParticleSettings s = f.Quiet();
    s.shape = ParticleShape::Sphere;
    s.shapeRadius = 0;
    // Two values give a range from which each particle draws its speed; the small tolerance below
    // allows for rounding in the direction's length.
    s.startSpeed = {2, 3};
    s.bursts = {{0, 50}};
    ParticleSystem& p = f.Make(s);
    f.Steps(1);
    for (const Particle& particle : p.Particles()) {
        EXPECT_GE(particle.velocity.Magnitude(), 2 - 1e-4f);
        EXPECT_LE(particle.velocity.Magnitude(), 3 + 1e-4f);
    }
}

TEST(ParticleSystem, PauseFreezesAndPlayResumes) {
    ParticleFixture f;
    ParticleSettings s = f.Quiet();
    s.looping = true;
    s.startSpeed = 1;
    s.rateOverTime = 16;
    ParticleSystem& p = f.Make(s);
    f.Steps(32);
    const int alive = p.AliveCount();
    const Vector3 where = p.Particles()[0].position;
    const float cycle = p.CycleTime();
    p.Pause();
    EXPECT_TRUE(p.IsPaused());
    EXPECT_FALSE(p.IsPlaying());
    f.Steps(64);
    EXPECT_EQ(p.AliveCount(), alive);
    EXPECT_EQ(p.Particles()[0].position, where);
    EXPECT_EQ(p.CycleTime(), cycle);
    p.Play();
    f.Steps(1);
    EXPECT_TRUE(p.IsPlaying());
    EXPECT_NE(p.Particles()[0].position, where);
    // Exact equality holds because 32/64 + 1/64 has no rounding and stays inside the 1 s cycle, so
    // the time does not wrap.
    EXPECT_EQ(p.CycleTime(), cycle + kStep);
}

TEST(ParticleSystem, TimeScaleZeroFreezesTheParticlePhase) {
    ParticleFixture f;
    ParticleSettings s = f.Quiet();
    s.bursts = {{0, 2}};
    ParticleSystem& p = f.Make(s);
    f.time.BeginFrame(16'000'000);
    // Update without an argument takes its step from FrameTime, which is how the time scale
    // reaches the particles.
    f.particles.Update();
    ASSERT_EQ(p.AliveCount(), 2);
    const float age = p.Particles()[0].age;
    // Set before the next frame begins, so that frame's step is already zero.
    f.time.SetTimeScale(0);
    f.time.BeginFrame(32'000'000);
    f.particles.Update();
    EXPECT_EQ(p.Particles()[0].age, age);
}

TEST(ParticleSystem, WithChildrenReachesTheSystemsUnderIt) {
    ParticleFixture f;
    ParticleSettings s = f.Quiet();
    s.playOnAwake = false;
    s.looping = true;
    ParticleSystem& parent = f.Make(s, "Buc");
    ParticleSystem& child = f.Make(s, "Sparks", &parent.GetTransform());
    ParticleSystem& grandchild = f.Make(s, "Smoke", &child.GetTransform());

    // Play, Pause and Stop reach the children unless told otherwise, and the grandchild shows that
    // they go down the whole branch.
    parent.Play();
    EXPECT_TRUE(child.IsPlaying());
    EXPECT_TRUE(grandchild.IsPlaying());
    parent.Pause();
    EXPECT_TRUE(child.IsPaused());
    EXPECT_TRUE(grandchild.IsPaused());
    parent.Play();
    EXPECT_TRUE(grandchild.IsPlaying());
    parent.Stop(true, ParticleStopBehavior::StopEmittingAndClear);
    EXPECT_TRUE(child.IsStopped());
    EXPECT_TRUE(grandchild.IsStopped());

    // With false the call stays with the parent, so the child remains stopped.
    parent.Play(false);
    EXPECT_TRUE(parent.IsPlaying());
    EXPECT_TRUE(child.IsStopped());
}

TEST(ParticleSystem, StoppedNotificationComesOnceForANonLoopingSystem) {
    ParticleFixture f;
    ParticleSettings s = f.Quiet();
    s.duration = 0.25f;
    s.startLifetime = 0.5f;
    s.bursts = {{0, 3}};
    ParticleSystem& p = f.Make(s);
    int stopped = 0;
    p.SetOnStopped([&stopped] { ++stopped; });
    f.Steps(32);
    // Emission ended after 16 steps, but the burst's particles live until step 33. The callback
    // waits for both the end of the cycle and the last death.
    EXPECT_EQ(stopped, 0); // particles still alive
    f.Steps(1);
    EXPECT_EQ(stopped, 1);
    EXPECT_TRUE(p.IsStopped());
    f.Steps(200);
    EXPECT_EQ(stopped, 1);

    p.Play(); // a second run stops again, once
    f.Steps(200);
    EXPECT_EQ(stopped, 2);
}

TEST(ParticleSystem, LoopingSystemNeverNotifiesUntilStopped) {
    ParticleFixture f;
    ParticleSettings s = f.Quiet();
    s.looping = true;
    s.startLifetime = 0.25f;
    s.rateOverTime = 20;
    ParticleSystem& p = f.Make(s);
    int stopped = 0;
    p.SetOnStopped([&stopped] { ++stopped; });
    f.Steps(640); // 10 s
    EXPECT_EQ(stopped, 0);
    // Without a living particle Stop would have nothing to wait for, and the checks after it would
    // prove nothing.
    ASSERT_GT(p.AliveCount(), 0);

    p.Stop(); // emission ends; the notification waits for the last particle
    EXPECT_EQ(stopped, 0);
    EXPECT_TRUE(p.IsPlaying());
    EXPECT_FALSE(p.IsEmitting());
    // A particle emitted in the very last step needs 16 more to reach 0.25 s; the 17th is a
    // margin.
    f.Steps(17);
    EXPECT_EQ(stopped, 1);
    EXPECT_EQ(p.AliveCount(), 0);
    p.Stop(); // already stopped: nothing more
    EXPECT_EQ(stopped, 1);
}

TEST(ParticleSystem, StopWithClearNotifiesAtOnce) {
    ParticleFixture f;
    ParticleSettings s = f.Quiet();
    s.looping = true;
    s.bursts = {{0, 5}};
    ParticleSystem& p = f.Make(s);
    int stopped = 0;
    p.SetOnStopped([&stopped] { ++stopped; });
    f.Steps(2);
    p.Pause();
    // Clearing leaves no particle to wait for, so the callback runs inside Stop, without a further
    // step and even from a pause.
    p.Stop(true, ParticleStopBehavior::StopEmittingAndClear);
    EXPECT_EQ(stopped, 1);
    EXPECT_EQ(p.AliveCount(), 0);
    EXPECT_TRUE(p.IsStopped());
}

TEST(ParticleSystem, DeactivationClearsSilentlyAndActivationPlaysAgain) {
    ParticleFixture f;
    ParticleSettings s = f.Quiet();
    s.bursts = {{0, 4}};
    ParticleSystem& p = f.Make(s);
    int stopped = 0;
    p.SetOnStopped([&stopped] { ++stopped; });
    f.Steps(2);
    p.GetGameObject().SetActive(false);
    EXPECT_EQ(p.AliveCount(), 0);
    EXPECT_TRUE(p.IsStopped());
    // An inactive system also leaves the world's list, and activation enters it again with a fresh
    // cycle, so the burst at 0 comes once more.
    EXPECT_TRUE(f.particles.Systems().empty());
    p.GetGameObject().SetActive(true);
    f.Steps(1);
    EXPECT_EQ(p.AliveCount(), 4); // played on awake again
    EXPECT_EQ(stopped, 0);
}

TEST(ParticleSystem, EffectSentBackByItsCallbackLeavesTheOthersStepping) {
    ParticleFixture f;
    ParticleSettings s = f.Quiet();
    s.duration = kStep;
    s.startLifetime = kStep;
    s.bursts = {{0, 1}};
    ParticleSystem& pooled = f.Make(s, "Hit");
    ParticleSettings o = f.Quiet();
    o.bursts = {{0, 2}};
    ParticleSystem& other = f.Make(o, "Other");
    // Runs in step 2, while the world is going through its systems, and takes this one off the
    // list being walked. The system after it must not be skipped by that.
    pooled.SetOnStopped([&pooled] { pooled.GetGameObject().SetActive(false); }); // back to the pool
    f.Steps(2);
    EXPECT_FALSE(pooled.GetGameObject().ActiveSelf());
    EXPECT_EQ(other.AliveCount(), 2);
    // Emitted in step 1 and aged in step 2; had the second step passed it by, the age would still
    // be 0.
    EXPECT_NEAR(other.Particles()[0].age, kStep, 1e-7f); // stepped both times
    EXPECT_EQ(f.particles.SystemCount(), 1u);
}

TEST(ParticleSystem, SameSeedDrawsTheSameParticles) {
    ParticleFixture f;
    ParticleSettings s = f.Quiet();
    s.shape = ParticleShape::Sphere;
    s.startSpeed = {1, 5};
    s.randomSeed = 42;
    s.bursts = {{0, 3}};
    ParticleSystem& a = f.Make(s);
    ParticleSystem& b = f.Make(s);
    // Both systems draw in the same step, one after the other, so equal velocities show that each
    // has its own random sequence, started from its seed, rather than a shared one.
    f.Steps(1);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(a.Particles()[static_cast<size_t>(i)].velocity, b.Particles()[static_cast<size_t>(i)].velocity);
}

} // namespace
} // namespace engine::test
