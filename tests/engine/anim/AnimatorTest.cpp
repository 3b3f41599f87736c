/*
 * Drives an Animator through a small state machine and checks its states, parameters, bone poses,
 * events and hand IK. Most tests set parameters, call Advance with a chosen number of seconds and
 * then read the state name, the state time or a bone; the time scale test goes through the
 * fixture's Frame instead, so that the game clock takes part. A step that takes a transition
 * leaves the new state at time 0, and many of the expected times below count from there. Each test
 * builds its own fixture, so parameters and poses do not carry over.
 */
#include "engine/anim/Animator.h"

#include "AnimFixture.h"

#include "engine/anim/IkListener.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <functional>

namespace engine::test {
namespace {

// The angles identify the pose: Idle holds the arm at 0, Run at 90, and Swing turns it from 0 to
// -90. Attack2 is listed before Attack0 because both accept the Attack trigger and the narrower
// one has to win when Combo is above 1.5. Idle to Run is the only transition with a duration, so
// it is the only one that fades. Hit forbids a transition to itself, while Pose2 leaves that field
// out and may restart.
const char* kHero = R"({
  "name": "Hero",
  "parameters": [
    {"name": "Run", "type": "bool"}, {"name": "Attack", "type": "trigger"},
    {"name": "Combo", "type": "float"}, {"name": "Speed", "type": "float", "default": 1},
    {"name": "Level", "type": "int"}, {"name": "Hit", "type": "trigger"},
    {"name": "Index", "type": "float"}, {"name": "ChangeAnim", "type": "trigger"}
  ],
  "states": [
    {"name": "Idle", "clip": "Idle"}, {"name": "Run", "clip": "Run", "speedParameter": "Speed"},
    {"name": "Attack0", "clip": "Swing"}, {"name": "Attack2", "clip": "Swing"},
    {"name": "Strong", "clip": "Idle"}, {"name": "Hit", "clip": "Idle"}, {"name": "Pose2", "clip": "Idle"}
  ],
  "defaultState": "Idle",
  "transitions": [
    {"from": "AnyState", "to": "Hit", "conditions": [{"parameter": "Hit", "mode": "if"}], "canTransitionToSelf": false},
    {"from": "AnyState", "to": "Pose2", "conditions": [{"parameter": "ChangeAnim", "mode": "if"},
                                                       {"parameter": "Index", "mode": "equals", "threshold": 2}]},
    {"from": "Idle", "to": "Run", "conditions": [{"parameter": "Run", "mode": "if"}], "duration": 0.5},
    {"from": "Run", "to": "Idle", "conditions": [{"parameter": "Run", "mode": "ifNot"}]},
    {"from": "Idle", "to": "Attack2", "conditions": [{"parameter": "Attack", "mode": "if"},
                                                     {"parameter": "Combo", "mode": "greater", "threshold": 1.5}]},
    {"from": "Idle", "to": "Attack0", "conditions": [{"parameter": "Attack", "mode": "if"}]},
    {"from": "Idle", "to": "Strong", "conditions": [{"parameter": "Level", "mode": "greater", "threshold": 2}]},
    {"from": "Attack0", "to": "Idle", "exitTime": 1.0},
    {"from": "Attack2", "to": "Idle", "exitTime": 1.0}
  ],
  "clips": [
    {"name": "Idle", "length": 1, "loop": true, "tracks": {"ArmR": {"rotation": [{"time": 0, "value": [0, 0, 0]}]}}},
    {"name": "Run", "length": 1, "loop": true, "tracks": {"ArmR": {"rotation": [{"time": 0, "value": [0, 0, 90]}]}}},
    {"name": "Swing", "length": 0.5, "tracks": {"ArmR": {"rotation": [{"time": 0, "value": [0, 0, 0]},
                                                                      {"time": 0.5, "value": [0, 0, -90]}]}},
     "events": [{"time": 0, "name": "SetAttack"}, {"time": 0.45, "name": "SplashDone"}]}
  ]
})";

constexpr float kFrame = 1.0f / 60;

TEST(Animator, StringToHashIsFnv1a) {
    struct Case {
        const char* name;
        uint32_t hash;
    };
    // These hashes have their top bit set, so they are negative as an int; the cast in the check
    // below keeps both sides signed.
    const Case cases[] = {{"", 0x811c9dc5u}, {"a", 0xe40c292cu}, {"foobar", 0xbf9cf968u}};
    for (const Case& c : cases) EXPECT_EQ(Animator::StringToHash(c.name), static_cast<int>(c.hash)) << c.name;
    // A static_assert needs a constant expression, so this stops compiling if the hash can no
    // longer be evaluated by the compiler.
    static_assert(Animator::StringToHash("Index") == NameHash("Index"), "computed at compile time");
}

// Each value is written through one form and read through the other, so a name and its hash must
// lead to the same parameter. Triggers have no getter of their own here and are read with GetBool.
TEST(Animator, ParameterSetByNameOrByIdentifierIsTheSameValue) {
    AnimFixture f;
    Animator& a = f.Animate(f.Controller(kHero));
    a.SetFloat("Combo", 2);
    EXPECT_EQ(a.GetFloat(Animator::StringToHash("Combo")), 2);
    a.SetBool(Animator::StringToHash("Run"), true);
    EXPECT_TRUE(a.GetBool("Run"));
    a.SetInteger(Animator::StringToHash("Level"), 7);
    EXPECT_EQ(a.GetInteger("Level"), 7);
    a.SetTrigger(Animator::StringToHash("Attack"));
    EXPECT_TRUE(a.GetBool("Attack"));
    a.ResetTrigger("Attack");
    EXPECT_FALSE(a.GetBool(Animator::StringToHash("Attack")));
    EXPECT_EQ(a.GetFloat("Speed"), 1); // the declared default
}

TEST(Animator, UnknownParameterOrWrongKindIsLoggedAndChangesNothing) {
    AnimFixture f;
    LogCapture log;
    Animator& a = f.Animate(f.Controller(kHero));
    a.SetBool("Jump", true);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "anim: parameter \"Jump\" does not exist on \"Model\""));
    a.SetBool("Combo", true);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "anim: parameter \"Combo\" of \"Model\" is a float, not a bool"));
    // Combo declares no default, so 0 means the refused SetBool did not write through to the
    // float.
    EXPECT_EQ(a.GetFloat("Combo"), 0);
    a.SetTrigger(Animator::StringToHash("Run")); // by identifier: the name comes from the controller
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "anim: parameter \"Run\" of \"Model\" is a bool, not a trigger"));
    EXPECT_FALSE(a.GetBool("Run"));
}

// The callback sets parameters on a new animator resting in Idle, and expected is the state after
// a single step.
struct TransitionCase {
    const char* what;
    std::function<void(Animator&)> set;
    const char* expected;
};

const TransitionCase kTransitions[] = {
    {"nothing set", [](Animator&) {}, "Idle"},
    {"bool", [](Animator& a) { a.SetBool("Run", true); }, "Run"},
    {"trigger", [](Animator& a) { a.SetTrigger("Attack"); }, "Attack0"},
    {"trigger and float above",
     [](Animator& a) {
         // The trigger alone satisfies both attack transitions; Combo at 2 is above 1.5, so the
         // one listed first, Attack2, is taken.
         a.SetTrigger("Attack");
         a.SetFloat("Combo", 2);
     },
     "Attack2"},
    {"trigger and float below",
     [](Animator& a) {
         // Combo at 1 fails the test against 1.5, so Attack2 is passed over and the trigger is
         // left for Attack0.
         a.SetTrigger("Attack");
         a.SetFloat("Combo", 1);
     },
     "Attack0"},
    {"int above", [](Animator& a) { a.SetInteger("Level", 3); }, "Strong"},
    {"int not above", [](Animator& a) { a.SetInteger("Level", 2); }, "Idle"},
    {"any state by trigger",
     [](Animator& a) {
         // Run would also lead out of Idle on this step, so the case shows that the any-state
         // transition goes first.
         a.SetTrigger("Hit");
         a.SetBool("Run", true);
     },
     "Hit"},
    {"any state by trigger and float equal",
     [](Animator& a) {
         a.SetFloat("Index", 2);
         a.SetTrigger("ChangeAnim");
     },
     "Pose2"},
    {"any state, float not equal",
     [](Animator& a) {
         // The trigger is set but 3 is not 2; every condition of a transition has to hold, not
         // just one.
         a.SetFloat("Index", 3);
         a.SetTrigger("ChangeAnim");
     },
     "Idle"},
};

TEST(Animator, TransitionsFollowTheirConditions) {
    for (const TransitionCase& c : kTransitions) {
        AnimFixture f;
        Animator& a = f.Animate(f.Controller(kHero));
        c.set(a);
        // One frame is enough even for Run, which fades in over 0.5: the state name is that of the
        // target as soon as the fade starts.
        a.Advance(kFrame);
        EXPECT_EQ(a.CurrentStateName(), c.expected) << c.what;
    }
}

TEST(Animator, TriggerIsConsumedByTheTransitionThatReadsIt) {
    AnimFixture f;
    Animator& a = f.Animate(f.Controller(kHero));
    a.SetTrigger("Attack");
    a.Advance(kFrame);
    ASSERT_EQ(a.CurrentStateName(), "Attack0");
    EXPECT_FALSE(a.GetBool("Attack"));
    // Swing lasts 0.5 seconds and its exit time is 1.0. Leaving after 0.6 seconds shows that exit
    // time counts in clip lengths, not in seconds.
    a.Advance(0.6f); // past the swing's exit time
    EXPECT_EQ(a.CurrentStateName(), "Idle");
    // Were the trigger still set, one of these frames would start the attack again from Idle.
    for (int i = 0; i < 10; ++i) a.Advance(kFrame);
    EXPECT_EQ(a.CurrentStateName(), "Idle");
}

TEST(Animator, TriggerNoTransitionReadsStaysSetUntilOneDoes) {
    AnimFixture f;
    Animator& a = f.Animate(f.Controller(kHero));
    a.SetBool("Run", true);
    a.Advance(kFrame);
    ASSERT_EQ(a.CurrentStateName(), "Run");
    a.SetTrigger("Attack"); // nothing leaves Run on Attack
    a.Advance(kFrame);
    EXPECT_EQ(a.CurrentStateName(), "Run");
    EXPECT_TRUE(a.GetBool("Attack"));
    // The fade into Run has covered only a frame or so of its 0.5 by now, yet the way back to Idle
    // is taken at once: a fade in progress does not block the next transition.
    a.SetBool("Run", false);
    a.Advance(kFrame);
    EXPECT_EQ(a.CurrentStateName(), "Idle"); // one transition per step
    a.Advance(kFrame);
    EXPECT_EQ(a.CurrentStateName(), "Attack0");
}

TEST(Animator, AnyStateTransitionRestartsItsStateOnlyWhenAllowedToSelf) {
    AnimFixture f;
    Animator& a = f.Animate(f.Controller(kHero));
    a.SetFloat("Index", 2);
    a.SetTrigger("ChangeAnim");
    a.Advance(kFrame);
    a.Advance(0.3f);
    ASSERT_EQ(a.CurrentStateName(), "Pose2");
    // The first step only enters Pose2 at time 0, so just the 0.3 of the second step counts.
    EXPECT_NEAR(a.StateTime(), 0.3f, 1e-5f);
    a.SetTrigger("ChangeAnim"); // a second opponent arrow in a row
    a.Advance(kFrame);
    EXPECT_EQ(a.CurrentStateName(), "Pose2");
    // Index is still 2, so the trigger alone is enough to restart the state. The time is exactly 0
    // because the step that takes a transition does not also advance the new state.
    EXPECT_EQ(a.StateTime(), 0);

    a.SetTrigger("Hit");
    a.Advance(kFrame);
    a.Advance(0.3f);
    a.SetTrigger("Hit"); // Hit may not restart itself
    a.Advance(kFrame);
    // Time runs on to 0.3 plus a frame, where a restart would have put it back to 0. The trigger
    // stays set because no transition took it.
    EXPECT_GT(a.StateTime(), 0.3f);
    EXPECT_TRUE(a.GetBool("Hit"));
}

TEST(Animator, SpeedParameterAndAnimatorSpeedScaleStateTime) {
    AnimFixture f;
    Animator& a = f.Animate(f.Controller(kHero));
    a.SetBool("Run", true);
    a.Advance(kFrame);
    a.SetFloat("Speed", 2);
    a.Advance(0.25f);
    // Speed 2 doubles the step: 0.25 seconds move the state by 0.5.
    EXPECT_NEAR(a.StateTime(), 0.5f, 1e-5f);
    a.SetSpeed(0.5f);
    a.Advance(0.25f);
    // The two speeds multiply: 0.25 times 2 times 0.5 adds 0.25 to the earlier 0.5.
    EXPECT_NEAR(a.StateTime(), 0.75f, 1e-5f);
}

TEST(Animator, CrossFadeBlendsFromTheEarlierPose) {
    AnimFixture f;
    Animator& a = f.Animate(f.Controller(kHero));
    Transform& arm = f.Bone("ArmR");
    a.Advance(kFrame);
    a.SetBool("Run", true);
    a.Advance(kFrame); // the fade starts: still the idle pose
    EXPECT_TRUE(a.IsInTransition());
    EXPECT_NEAR(AngleZ(arm.LocalRotation()), 0, 0.01f);
    a.Advance(0.25f);
    // 0.25 into a fade of 0.5 is a weight of one half, which puts the arm midway between Idle's 0
    // and Run's 90.
    EXPECT_NEAR(AngleZ(arm.LocalRotation()), 45, 0.01f);
    // This brings the fade to 0.55, past its end at 0.5, so only Run's pose is left.
    a.Advance(0.3f);
    EXPECT_FALSE(a.IsInTransition());
    EXPECT_NEAR(AngleZ(arm.LocalRotation()), 90, 0.01f);
}

TEST(Animator, TimeScaleZeroFreezesTheAnimationPhase) {
    AnimFixture f;
    Animator& a = f.Animate(f.Controller(kHero));
    f.Frame();
    f.Frame();
    EXPECT_NEAR(a.StateTime(), 2 * kFrame, 1e-6f);
    // Frame keeps moving the real clock on; only the scaled time that animation uses stands still.
    f.time.SetTimeScale(0);
    f.Frame();
    f.Frame();
    EXPECT_NEAR(a.StateTime(), 2 * kFrame, 1e-6f);
    f.time.SetTimeScale(1);
    f.Frame();
    // The state moves by one frame, not three: time that passed while frozen is not made up
    // afterwards.
    EXPECT_NEAR(a.StateTime(), 3 * kFrame, 1e-6f);

    f.model->SetActive(false); // inactive models are not stepped
    f.Frame();
    // The deactivated model's animator leaves the count and keeps its state time.
    EXPECT_EQ(f.animations.AnimatorCount(), 0u);
    EXPECT_NEAR(a.StateTime(), 3 * kFrame, 1e-6f);
}

struct SampleCase {
    bool loop;
    // The length of the single Advance from the start, not a time within the clip: with looping
    // on, 2.5 in a 2 second clip samples the pose at 0.5.
    float t;
    Vector3 position;
    float angleZ;
};

// Position keys (0,0,0) at 0, (2,0,0) at 1, (2,4,0) at 2; rotation 0 at 0 to 90 at 2.
const SampleCase kSamples[] = {
    {false, 0, {0, 0, 0}, 0},        {false, 0.5f, {1, 0, 0}, 22.5f}, {false, 1, {2, 0, 0}, 45},
    {false, 1.5f, {2, 2, 0}, 67.5f}, {false, 2, {2, 4, 0}, 90},       {false, 3, {2, 4, 0}, 90}, // held
    {true, 2.5f, {1, 0, 0}, 22.5f},  {true, 3.5f, {2, 2, 0}, 67.5f},                             // wrapped
};

// The position keys are written in the order 2, 0, 1, so the expected samples come out only if the
// loader sorts them by time. The scale has no keys at all, which lets a test check that it is left
// alone.
std::string MoveController(bool loop) {
    return std::string(R"({"name": "Mover", "states": [{"name": "Move", "clip": "Move"}], "clips": [
      {"name": "Move", "length": 2, "loop": )") +
           (loop ? "true" : "false") + R"(, "tracks": {"Body": {
         "position": [{"time": 2, "value": [2, 4, 0]}, {"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [2, 0, 0]}],
         "rotation": [{"time": 0, "value": [0, 0, 0]}, {"time": 2, "value": [0, 0, 90]}]}}}]})";
}

TEST(Animator, ClipSampledAtTimesMovesTheBone) {
    for (const SampleCase& c : kSamples) {
        AnimFixture f;
        Transform& body = f.Bone("Body");
        body.SetLocalScale({2, 2, 2}); // not animated: stays at rest
        // The temporary string lives until the end of this statement, and Controller parses the
        // text before it returns, so the pointer stays valid for as long as it is needed.
        Animator& a = f.Animate(f.Controller(MoveController(c.loop).c_str()));
        a.Advance(c.t);
        EXPECT_NEAR((body.LocalPosition() - c.position).Magnitude(), 0, 1e-4f) << "t=" << c.t << " loop=" << c.loop;
        EXPECT_NEAR(AngleZ(body.LocalRotation()), c.angleZ, 0.01f) << "t=" << c.t << " loop=" << c.loop;
        EXPECT_EQ(body.LocalScale(), Vector3(2, 2, 2));
    }
}

TEST(Animator, ChangingTheControllerPutsTheBonesBackToRest) {
    AnimFixture f;
    Transform& body = f.Bone("Body");
    // Set before the animator is added, so that this position is the bone's rest pose and not
    // something the clip overwrites.
    body.SetLocalPosition({0, 1, 0});
    Animator& a = f.Animate(f.Controller(MoveController(false).c_str()));
    a.Advance(1);
    // Keyed values replace the rest position and are not added to it: at 1 second the clip puts
    // the bone at (2, 0, 0).
    EXPECT_NEAR(body.LocalPosition().x, 2, 1e-5f);
    a.SetController(nullptr);
    EXPECT_EQ(body.LocalPosition(), Vector3(0, 1, 0));
}

struct EventCase {
    bool loop;
    float step;
    float total;
    int splashDone; // event at 0.45 of a 0.5 s clip
    int setAttack;  // event at 0
};

// In the looping rows 1.2 seconds cover two full passes of 0.5 and part of a third, so the event
// at 0 fires three times and the one at 0.45 twice. The count must not depend on how the time is
// cut into steps.
const EventCase kEvents[] = {
    {false, 1.0f / 60, 2.0f, 1, 1}, {false, 2.0f, 2.0f, 1, 1}, // one long step
    {true, 1.0f / 60, 1.2f, 2, 3},                             // passes at 0.45, 0.95; starts at 0, 0.5, 1.0
    {true, 1.2f, 1.2f, 2, 3},                                  // every pass of one long step
    {true, 0.05f, 0.45f, 1, 1},                                // ends exactly on the event: fired once, not again
};

TEST(Animator, EventFiresOncePerPassOfItsTime) {
    for (const EventCase& c : kEvents) {
        AnimFixture f;
        std::string json = std::string(R"({"name": "Swinger", "states": [{"name": "Swing", "clip": "Swing"}], "clips": [
          {"name": "Swing", "length": 0.5, "loop": )") +
                           (c.loop ? "true" : "false") +
                           R"(, "events": [{"time": 0.45, "name": "SplashDone"}, {"time": 0, "name": "SetAttack"}]}]})";
        // The log sits on the same object as the animator, which is where the events are
        // delivered.
        auto& events = f.model->AddComponent<EventLog>();
        Animator& a = f.Animate(f.Controller(json.c_str()));
        // Rounding matters because a quotient such as 0.45 / 0.05 can fall just under 9 in floats,
        // and a plain cast would then drop the last step.
        int steps = static_cast<int>(std::lround(c.total / c.step));
        for (int i = 0; i < steps; ++i) a.Advance(c.step);
        EXPECT_EQ(events.Count("SplashDone"), c.splashDone) << "loop=" << c.loop << " step=" << c.step;
        EXPECT_EQ(events.Count("SetAttack"), c.setAttack) << "loop=" << c.loop << " step=" << c.step;
    }
}

TEST(Animator, EnteringAStateFiresItsEventsAtZero) {
    AnimFixture f;
    auto& events = f.model->AddComponent<EventLog>();
    Animator& a = f.Animate(f.Controller(kHero));
    a.Advance(kFrame);
    EXPECT_TRUE(events.names.empty());
    a.SetTrigger("Attack");
    a.Advance(kFrame);
    // The event at 0 fires on the very step that takes the transition, although that step leaves
    // the state time at 0.
    EXPECT_EQ(events.names, std::vector<std::string>{"SetAttack"});
    // 40 frames are about 0.67 seconds: past the event at 0.45 and the exit at 0.5, so the
    // animator is back in Idle and a second SetAttack would mean the swing had restarted.
    for (int i = 0; i < 40; ++i) a.Advance(kFrame);
    EXPECT_EQ(events.names, (std::vector<std::string>{"SetAttack", "SplashDone"}));
}

// Holds the right hand at a world rotation by a weight, like the hero's model holds its weapon.
class HoldHand : public Component, public IkListener {
public:
    // Goal and weight are set again on every pass, because a goal that is not set in a pass counts
    // as having no weight.
    void OnAnimatorIK(Animator& animator) override {
        animator.SetIKRotation(IkGoal::RightHand, goal);
        animator.SetIKRotationWeight(IkGoal::RightHand, weight);
    }
    Quaternion goal;
    // At 0 the hand keeps its animated rotation; at 1 it takes the goal entirely.
    float weight = 0;
};

TEST(Animator, IkTurnsTheHandTowardsItsGoalByTheWeight) {
    const char* json = R"({"name": "Holder", "states": [{"name": "Wave", "clip": "Wave"}], "clips": [
      {"name": "Wave", "length": 1, "loop": true, "tracks": {"HandR": {"rotation": [{"time": 0, "value": [0, 0, 90]}]}}}]})";
    for (float weight : {0.0f, 0.25f, 1.0f}) {
        AnimFixture f;
        // The clip does not key this bone, so the 30 degrees stay. They make the hand's world
        // rotation differ from its local one, so a goal applied in local space would miss.
        f.Bone("ArmR").SetLocalEulerAngles({0, 0, 30});
        auto& hold = f.model->AddComponent<HoldHand>();
        hold.goal = Quaternion::Euler(0, 90, 0);
        hold.weight = weight;
        Animator& a = f.Animate(f.Controller(json));
        // The figure calls its hand HandR, so the goal has to be pointed at that bone by name.
        a.SetIkBone(IkGoal::RightHand, "HandR");
        a.Advance(kFrame);
        Transform& hand = f.Bone("HandR");
        // What the hand would show without IK: the parent's world rotation followed by the clip's
        // 90 degrees.
        Quaternion animated = f.Bone("ArmR").Rotation() * Quaternion::Euler(0, 0, 90);
        float span = Quaternion::Angle(animated, hold.goal);
        // The hand has to be the weighted share of the angle away from the animated pose and, in
        // the next check, the remainder away from the goal. At weight 0.25 that is a quarter and
        // three quarters of span, which together place it on the direct arc between the two.
        EXPECT_NEAR(Quaternion::Angle(hand.Rotation(), animated), span * weight, 0.05f) << "weight " << weight;
        EXPECT_NEAR(Quaternion::Angle(hand.Rotation(), hold.goal), span * (1 - weight), 0.05f) << "weight " << weight;

        hold.SetEnabled(false); // goals not set in a pass have no weight
        a.Advance(kFrame);
        EXPECT_NEAR(Quaternion::Angle(hand.Rotation(), animated), 0, 0.05f) << "weight " << weight;
        EXPECT_EQ(a.GetIKRotationWeight(IkGoal::RightHand), 0);
    }
}

TEST(Animator, IkGoalForAHandTheModelLacksIsLoggedOnce) {
    AnimFixture f;
    LogCapture log;
    auto& hold = f.model->AddComponent<HoldHand>();
    hold.weight = 1;
    // SetIkBone is not called and the figure has no bone named RightHand, so the goal finds
    // nothing to turn. The state has no clip, yet the IK pass still runs.
    Animator& a = f.Animate(f.Controller(R"({"name": "C", "states": [{"name": "A"}]})"));
    a.Advance(kFrame);
    a.Advance(kFrame);
    // Both steps meet the missing bone, but the message may appear only once, or it would fill the
    // log at frame rate.
    EXPECT_EQ(log.Count("anim: \"Model\" has no hand bone \"RightHand\" for its IK goal"), 1);
}

TEST(Animator, TrackOfABoneTheModelLacksIsLogged) {
    AnimFixture f;
    LogCapture log;
    Animator& a = f.Animate(f.Controller(R"({"name": "Tailed", "states": [{"name": "Wag", "clip": "Wag"}], "clips": [
      {"name": "Wag", "length": 1, "tracks": {"Tail": {"rotation": [{"time": 0, "value": [0, 0, 10]}]}}}]})"));
    // The warning is expected only after a step has played the clip, so the step comes before the
    // check.
    a.Advance(kFrame);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "anim: \"Model\" has no bone \"Tail\" animated by clip \"Wag\""));
}

} // namespace
} // namespace engine::test
