/*
 * Checks who hears of a contact, how often, and when a touching pair counts as new. Each test
 * places hero sensors and plain arrow boxes through the fixture, changes a position, an active
 * flag or an enabled flag, and calls Step(); only then does the outcome show in the ContactLogs. A
 * log only grows, so later expectations repeat the names of earlier contacts, while ContactCount()
 * tells how many pairs touch now.
 */
#include "engine/physics/PhysicsWorld.h"

#include "PhysicsFixture.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace engine::test {
namespace {

using Names = std::vector<std::string>;

TEST(PhysicsWorld, ContactIsReportedOnceToBothObjects) {
    PhysicsFixture f;
    GameObject& hero = f.MakeHero();
    GameObject& arrow = f.MakeArrow("Arrow", {0, 0, 5});
    f.Step();
    EXPECT_TRUE(f.Log(hero).empty());

    // The arrow's half depth of 0.1 and the hero's radius of 0.5 meet at |z| up to 0.6. So 2.0 is
    // still apart and the other four positions touch: four touching steps in a row must give one
    // entry per log.
    for (float z : {2.0f, 0.5f, 0.2f, 0.0f, -0.3f}) { // flying through the hero
        arrow.GetTransform().SetPosition({0, 0, z});
        f.Step();
    }
    EXPECT_EQ(f.Log(hero), Names{"Arrow"});
    EXPECT_EQ(f.Log(arrow), Names{"Hero"});
    EXPECT_EQ(f.physics.ContactCount(), 1);
}

TEST(PhysicsWorld, LeavingAndComingBackIsANewContact) {
    PhysicsFixture f;
    GameObject& hero = f.MakeHero();
    GameObject& arrow = f.MakeArrow("Arrow", {0, 0, 0});
    f.Step();
    // 3 is well beyond the reach of 0.6, so this step ends the contact; 0.1 below is inside it
    // again and must be reported afresh.
    arrow.GetTransform().SetPosition({0, 0, 3});
    f.Step();
    EXPECT_EQ(f.physics.ContactCount(), 0);
    arrow.GetTransform().SetPosition({0, 0, 0.1f});
    f.Step();
    EXPECT_EQ(f.Log(hero), (Names{"Arrow", "Arrow"}));
    EXPECT_EQ(f.Log(arrow), (Names{"Hero", "Hero"}));
}

TEST(PhysicsWorld, DeactivationOrDisablingEndsTheContact) {
    PhysicsFixture f;
    GameObject& hero = f.MakeHero();
    GameObject& arrow = f.MakeArrow("Arrow", {0, 0, 0});
    auto& arrowCollider = *arrow.GetComponent<BoxCollider>();
    f.Step();
    ASSERT_TRUE(f.physics.AreTouching(*hero.GetComponent<SphereCollider>(), arrowCollider));

    arrow.SetActive(false); // back to the pool, still standing in the hero
    // Read before the next Step(): deactivating the object has to drop the contact by itself,
    // without waiting for a contact phase.
    EXPECT_EQ(f.physics.ContactCount(), 0);
    f.Step();
    arrow.SetActive(true); // spawned again where it was
    f.Step();
    EXPECT_EQ(f.Log(hero), (Names{"Arrow", "Arrow"}));

    arrowCollider.SetEnabled(false);
    // Unlike the deactivation above, disabling is given a step before the count is read.
    f.Step();
    EXPECT_EQ(f.physics.ContactCount(), 0);
    arrowCollider.SetEnabled(true);
    f.Step();
    EXPECT_EQ(f.Log(hero), (Names{"Arrow", "Arrow", "Arrow"}));
}

TEST(PhysicsWorld, InactiveObjectsTakeNoPart) {
    PhysicsFixture f;
    GameObject& hero = f.MakeHero();
    GameObject& arrow = f.MakeArrow("Arrow", {0, 0, 0});
    arrow.SetActive(false);
    f.Step();
    EXPECT_TRUE(f.Log(hero).empty());
    // The roles are swapped: now the sensor is the inactive side and the plain box the active one.
    hero.SetActive(false);
    arrow.SetActive(true);
    f.Step();
    EXPECT_TRUE(f.Log(arrow).empty());
}

TEST(PhysicsWorld, PlainCollidersNeverMeetButSensorsDo) {
    PhysicsFixture f;
    GameObject& a = f.MakeArrow("A", {0, 0, 0});
    // The boxes are 1 wide and 0.2 apart, so they do overlap; the logs stay empty because neither
    // is a sensor.
    GameObject& b = f.MakeArrow("B", {0.2f, 0, 0});
    f.Step();
    EXPECT_TRUE(f.Log(a).empty());
    EXPECT_TRUE(f.Log(b).empty());

    GameObject& hero = f.MakeHero({0, 0, 0});
    GameObject& other = f.MakeHero({0.5f, 0, 0});
    other.SetName("Other");
    f.Step();
    // All four objects overlap, yet A and B still do not hear of each other; a sensor hears both
    // plain boxes and the other sensor.
    EXPECT_EQ(f.Log(hero), (Names{"A", "B", "Other"}));
    // The sensor pair is found (once) from the one listed first, so Other hears it first.
    EXPECT_EQ(f.Log(other), (Names{"Hero", "A", "B"}));
    EXPECT_EQ(f.Log(a), (Names{"Hero", "Other"}));
}

TEST(PhysicsWorld, EveryEnabledComponentOfTheObjectHearsTheContact) {
    PhysicsFixture f;
    GameObject& hero = f.MakeHero();
    auto& second = hero.AddComponent<ContactLog>();
    auto& disabled = hero.AddComponent<ContactLog>();
    // Switched off before the first step, so the contact begins while this log is disabled.
    disabled.SetEnabled(false);
    f.MakeArrow("Arrow", {0, 0, 0});
    f.Step();
    EXPECT_EQ(f.Log(hero), Names{"Arrow"});
    EXPECT_EQ(second.entered, Names{"Arrow"});
    EXPECT_TRUE(disabled.entered.empty());
}

// The hero strikes an arrow: its handler sends the arrow back to the pool at once.
class StrikeOnContact : public Component {
public:
    // Runs inside the contact phase, so the arrow goes inactive while reports of the same step are
    // still being handed out.
    void OnTriggerEnter(Collider& other) override {
        if (other.GetGameObject().CompareTag("Arrow")) other.GetGameObject().SetActive(false);
    }
};

TEST(PhysicsWorld, ObjectTakenOutOfPlayByAHandlerHearsNothingAndComesBackAsNew) {
    PhysicsFixture f;
    GameObject& hero = f.MakeHero();
    hero.AddComponent<StrikeOnContact>();
    GameObject& first = f.MakeArrow("First", {0, 0, 0});
    GameObject& second = f.MakeArrow("Second", {0, 0, 0.1f});
    f.Step();
    // Striking First must not cost the hero the report of Second. Each arrow is inactive by the
    // time its own side would be told, so both arrow logs stay empty.
    EXPECT_EQ(f.Log(hero), (Names{"First", "Second"}));
    EXPECT_TRUE(f.Log(first).empty());
    EXPECT_TRUE(f.Log(second).empty());
    EXPECT_FALSE(first.ActiveSelf());
    EXPECT_EQ(f.physics.ContactCount(), 0);

    first.SetActive(true); // the pool hands it out again, right where it was
    f.Step();
    // Second was not reactivated, so only First adds an entry.
    EXPECT_EQ(f.Log(hero), (Names{"First", "Second", "First"}));
}

class ThrowsOnContact : public Component {
public:
    void OnTriggerEnter(Collider&) override { throw std::runtime_error("boom"); }
};

TEST(PhysicsWorld, HandlerExceptionIsLoggedAndTheOtherSideStillHears) {
    PhysicsFixture f;
    LogCapture log;
    GameObject& hero = f.MakeHero();
    hero.AddComponent<ThrowsOnContact>();
    GameObject& arrow = f.MakeArrow("Arrow", {0, 0, 0});
    f.Step();
    // The message carries the object's name and the exception's text. That Step() returns at all
    // shows the exception does not leave the contact phase.
    EXPECT_TRUE(log.Contains(LogLevel::Error, "physics: OnTriggerEnter of a component on \"Hero\" failed: boom"));
    EXPECT_EQ(f.Log(arrow), Names{"Hero"});
}

TEST(PhysicsWorld, DestroyedColliderLeavesTheWorld) {
    PhysicsFixture f;
    f.MakeHero();
    GameObject& arrow = f.MakeArrow("Arrow", {0, 0, 0});
    f.Step();
    f.scene.Destroy(arrow);
    // The fixture flushes destroys after the contact phase, so the arrow's collider is gone once
    // this returns and the hero's is the one left.
    f.Step();
    EXPECT_EQ(f.physics.Colliders().size(), 1u);
    EXPECT_EQ(f.physics.ContactCount(), 0);
}

} // namespace
} // namespace engine::test
