/*
 * Loads controllers, override sets and clips from JSON text and checks both what comes out and
 * what is logged when the text is bad. The override tests lay a song's clips over a shared base
 * controller, first by asking for state clips directly and then by letting an animator play the
 * result and reading a bone's angle. Bases and shared clips arrive through resolver callbacks,
 * which answer null for a name they do not know. A LogCapture has to exist before the load whose
 * messages it checks.
 */
#include "engine/anim/AnimatorController.h"

#include "AnimFixture.h"

#include "engine/anim/AnimatorOverrideController.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

namespace engine::test {
namespace {

// Left and LeftAgain share one clip, so a single override has to reach both. Every clip holds one
// rotation key and so one constant angle, 10 for idle and 90 for left, which lets a test tell from
// the arm alone which clip is playing. Tests also use the state order as numbers: Idle is 0 and
// Left is 1.
const char* kOpponent = R"({
  "name": "Opponent",
  "parameters": [{"name": "Index", "type": "float"}, {"name": "ChangeAnim", "type": "trigger"}],
  "states": [{"name": "Idle", "clip": "Opponent_Idle"}, {"name": "Left", "clip": "Opponent_Left"},
             {"name": "LeftAgain", "clip": "Opponent_Left"}],
  "transitions": [{"from": "AnyState", "to": "Left", "conditions": [{"parameter": "ChangeAnim", "mode": "if"},
                                                                   {"parameter": "Index", "mode": "equals", "threshold": 1}]}],
  "clips": [
    {"name": "Opponent_Idle", "length": 1, "loop": true, "tracks": {"ArmR": {"rotation": [{"time": 0, "value": [0, 0, 10]}]}}},
    {"name": "Opponent_Left", "length": 1, "tracks": {"ArmR": {"rotation": [{"time": 0, "value": [0, 0, 90]}]}}}
  ]
})";

// The base is given by name here, so loading needs a resolver. The replacement turns the arm to
// 45, an angle neither base clip produces.
const char* kSongOverrides = R"({
  "name": "song-12",
  "controller": "Animators/Opponent",
  "overrides": {"Opponent_Left": "Song12_Left"},
  "clips": [{"name": "Song12_Left", "length": 1, "tracks": {"ArmR": {"rotation": [{"time": 0, "value": [0, 0, 45]}]}}}]
})";

AnimatorOverrideController::ControllerResolver OpponentResolver(const AnimatorControllerRef& opponent) {
    // The lambda captures the reference by value, so it stays usable after this function returns.
    return [opponent](std::string_view name) { return name == "Animators/Opponent" ? opponent : nullptr; };
}

TEST(AnimatorOverrideController, ReplacesTheClipOfEveryStateThatPlaysIt) {
    AnimatorControllerRef opponent = AnimFixture::Controller(kOpponent);
    ASSERT_NE(opponent, nullptr);
    auto song = AnimatorOverrideController::FromJson(nlohmann::json::parse(kSongOverrides),
                                                     "song-12.overrideController", OpponentResolver(opponent));
    ASSERT_NE(song, nullptr);
    // The state number is looked up in the base and used on the override set, which works only
    // while both number their states alike.
    EXPECT_EQ(song->StateClip(opponent->FindState("Left"))->Name(), "Song12_Left");
    EXPECT_EQ(song->StateClip(opponent->FindState("LeftAgain"))->Name(), "Song12_Left");
    EXPECT_EQ(song->StateClip(opponent->FindState("Idle"))->Name(), "Opponent_Idle");
    EXPECT_EQ(opponent->StateClip(opponent->FindState("Left"))->Name(), "Opponent_Left"); // the base is untouched

    // Played by an animator: the shared state machine, the song's pose.
    AnimFixture f;
    Animator& a = f.Animate(song);
    a.Advance(0.1f);
    // Idle has no override, so the arm shows the base clip's 10 degrees.
    EXPECT_NEAR(AngleZ(f.Bone("ArmR").LocalRotation()), 10, 0.01f);
    a.SetFloat("Index", 1);
    a.SetTrigger("ChangeAnim");
    // The trigger and Index equal to 1 are both needed to reach Left. That transition has no
    // duration, so the same step already shows the full 45 degrees instead of a blend with 10.
    a.Advance(0.1f);
    EXPECT_EQ(a.CurrentStateName(), "Left");
    EXPECT_NEAR(AngleZ(f.Bone("ArmR").LocalRotation()), 45, 0.01f);
}

TEST(AnimatorOverrideController, BaseControllerMayBeWrittenInline) {
    auto json = nlohmann::json::parse(kSongOverrides);
    json["controller"] = nlohmann::json::parse(kOpponent);
    // A null resolver is enough because the base is an object in the JSON and no name has to be
    // looked up.
    auto song = AnimatorOverrideController::FromJson(json, "inline", nullptr);
    ASSERT_NE(song, nullptr);
    EXPECT_EQ(song->StateMachine().Name(), "Opponent");
    EXPECT_EQ(song->StateClip(1)->Name(), "Song12_Left");
}

TEST(AnimatorOverrideController, BadOverridesAreLoggedAndTheRestLoads) {
    LogCapture log;
    AnimatorControllerRef opponent = AnimFixture::Controller(kOpponent);
    auto json = nlohmann::json::parse(kSongOverrides);
    // The two bad entries differ in kind: this one replaces a clip that no state plays, which is a
    // warning, while the next names a replacement that does not exist, which is an error.
    json["overrides"]["Opponent_Dance"] = "Song12_Left";
    json["overrides"]["Opponent_Idle"] = "Song12_Missing";
    auto song = AnimatorOverrideController::FromJson(json, "song.oc", OpponentResolver(opponent));
    ASSERT_NE(song, nullptr);
    EXPECT_TRUE(
        log.Contains(LogLevel::Warning,
                     "anim: override set \"song-12\" in song.oc: no state of \"Opponent\" plays \"Opponent_Dance\""));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "no clip \"Song12_Missing\" to replace \"Opponent_Idle\""));
    // A failed replacement leaves the state with its base clip, and the good entry for Left still
    // applies.
    EXPECT_EQ(song->StateClip(0)->Name(), "Opponent_Idle");
    EXPECT_EQ(song->StateClip(1)->Name(), "Song12_Left");

    // A missing base, unlike a bad entry, refuses the whole set, since there are no states to lay
    // clips over.
    json["controller"] = "Animators/Nobody";
    EXPECT_EQ(AnimatorOverrideController::FromJson(json, "song.oc", OpponentResolver(opponent)), nullptr);
    EXPECT_TRUE(log.Contains(
        LogLevel::Error, "anim: cannot read an override set from song.oc: no base controller \"Animators/Nobody\""));
}

TEST(AnimatorController, ClipsComeFromTheResolverWhenNotInline) {
    auto clip = AnimationClip::FromJson(nlohmann::json::parse(R"({"name": "Shared_Run", "length": 0.8, "loop": true})"),
                                        "clip");
    ASSERT_NE(clip, nullptr);
    LogCapture log;
    auto controller = AnimatorController::FromJson(
        nlohmann::json::parse(
            R"({"name": "C", "states": [{"name": "Run", "clip": "Shared_Run"}, {"name": "Gone", "clip": "Ghost"}]})"),
        "c.json", [&](std::string_view name) { return name == "Shared_Run" ? clip : nullptr; });
    ASSERT_NE(controller, nullptr);
    // Comparing addresses checks that the controller shares the resolver's clip and does not hold
    // a copy.
    EXPECT_EQ(controller->StateClip(0), clip.get());
    EXPECT_EQ(controller->StateClip(1), nullptr); // an empty state
    EXPECT_TRUE(
        log.Contains(LogLevel::Error, "anim: controller \"C\" in c.json: no clip \"Ghost\" for state \"Gone\""));
}

// The text must be well-formed JSON, because it is parsed before the loader sees it; only its
// content is wrong. The reason is looked up among the logged errors.
struct BadJson {
    const char* json;
    const char* reason;
};

// Most reasons are the loader's own wording, but "type must be number" comes from the JSON
// library's exception, so a change of library could change it. The transition from A to B is
// refused because it has neither a condition nor an exit time to hold it back.
const BadJson kBadControllers[] = {
    {R"({"name": "C", "states": []})", "controller \"C\" has no states"},
    {R"({"states": [{"name": "A"}]})", "a controller needs a \"name\""},
    {R"({"name": "C", "states": [{"name": "A"}], "transitions": [{"from": "A", "to": "Nowhere", "exitTime": 1}]})",
     "no state \"Nowhere\""},
    {R"({"name": "C", "parameters": [{"name": "F", "type": "float"}], "states": [{"name": "A"}, {"name": "B"}],
         "transitions": [{"from": "A", "to": "B", "conditions": [{"parameter": "F", "mode": "if"}]}]})",
     "condition mode \"if\" does not fit parameter \"F\""},
    {R"({"name": "C", "states": [{"name": "A"}, {"name": "B"}], "transitions": [{"from": "A", "to": "B"}]})",
     "would fire every frame"},
    {R"({"name": "C", "parameters": [{"name": "P", "type": "vector"}], "states": [{"name": "A"}]})",
     "unknown parameter type \"vector\""},
    {R"({"name": "C", "states": [{"name": "A"}], "defaultState": "B"})", "no state \"B\""},
    {R"({"name": "C", "states": [{"name": "A", "speed": "fast"}]})", "type must be number"},
    {R"({"name": "C", "states": [{"name": "A", "clip": "X"}], "clips": [{"name": "X", "length": 0}]})",
     "clip \"X\": length must be above 0"},
};

TEST(AnimatorController, MalformedControllerIsRefusedWithItsReason) {
    for (const BadJson& bad : kBadControllers) {
        // A fresh capture for each case keeps an earlier case's message from satisfying this one.
        LogCapture log;
        auto controller = AnimatorController::FromJson(nlohmann::json::parse(bad.json), "bad.json");
        // The wording of the reason picks the expected outcome: one that starts with "clip" means
        // the controller still loads. A new case whose reason starts that way takes this branch
        // too.
        if (std::string_view(bad.reason).starts_with("clip")) {
            // A bad inline clip is logged; the state it was meant for stays empty.
            ASSERT_NE(controller, nullptr) << bad.json;
            EXPECT_EQ(controller->StateClip(0), nullptr);
        } else {
            EXPECT_EQ(controller, nullptr) << bad.json;
        }
        EXPECT_TRUE(log.Contains(LogLevel::Error, bad.reason)) << bad.reason;
    }
}

// "key 'length' not found" is again the JSON library's text. The last case is valid JSON whose
// root is an array, so it fails before any field is read.
const BadJson kBadClips[] = {
    {R"({"name": "X"})", "key 'length' not found"},
    {R"({"name": "X", "length": -1})", "length must be above 0"},
    {R"({"name": "X", "length": 1, "tracks": {"Arm": {"rotation": [{"time": 0, "value": [1, 2]}]}}})",
     "rotation must be [x, y, z]"},
    {R"({"name": "X", "length": 1, "tracks": [1, 2]})", "\"tracks\" must map bone names"},
    {R"({"name": "X", "length": 1, "events": [{"time": 0.5}]})", "an event needs a \"name\""},
    {R"([1, 2, 3])", "a clip must be a JSON object"},
};

TEST(AnimationClip, MalformedClipIsRefusedWithItsReason) {
    for (const BadJson& bad : kBadClips) {
        LogCapture log;
        EXPECT_EQ(AnimationClip::FromJson(nlohmann::json::parse(bad.json), "clip.json"), nullptr) << bad.json;
        // The source name and the reason are checked separately, so a message that gives the cause
        // but not the file fails too.
        EXPECT_TRUE(log.Contains(LogLevel::Error, "anim: cannot read a clip from clip.json")) << bad.json;
        EXPECT_TRUE(log.Contains(LogLevel::Error, bad.reason)) << bad.reason;
    }
}

} // namespace
} // namespace engine::test
