// Each kind of tween lands exactly on its end value on the frame its duration ends.

#include "TweenFixture.h"

#include "engine/core/Random.h"

#include <algorithm>
#include <vector>

namespace engine::test {
namespace {

// A component that carries a fade value, like a sprite's alpha or an audio source's volume.
class FadeProbe : public Component, public Fadeable {
public:
    float FadeValue() const override { return value; }
    void SetFadeValue(float v) override { value = v; }
    // Starts at 1 so that a fade to 0 has a full range to cover.
    float value = 1;
};

// Compares rotations and not Euler triples, because many triples describe one turn: 1125 about an
// axis is 3 * 360 + 45 and so equals 45.
float AngleTo(const Quaternion& q, Vector3 euler) { return Quaternion::Angle(q, Quaternion::Euler(euler)); }

using TweenKinds = TweenTest;

TEST_F(TweenKinds, ValueReachesItsEndOnTheLastFrame) {
    std::vector<float> seen;
    TweenHandle tween = tweens.Value(2, 7, 0.5f, [&](float v) { seen.push_back(v); });
    EXPECT_EQ(FramesUntilComplete(tween), 30);
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back(), 7.0f);
    // One frame earlier the value is still short of 7, so the end is reached on the last frame and
    // not before it.
    EXPECT_LT(seen[seen.size() - 2], 7.0f);
    EXPECT_FALSE(tween.IsActive());
}

TEST_F(TweenKinds, ColorValueBlendsEveryChannel) {
    Color last;
    TweenHandle tween = tweens.Value(Color::White(), Color(0.2f, 0.4f, 0.6f, 0), 0.25f, [&](Color c) { last = c; })
                            .SetEase(Ease::Linear);
    // 8 of 15 frames take alpha from 1 to about 0.47, strictly between its ends, and leave the 7
    // frames expected below.
    Step(8);
    EXPECT_LT(last.a, 1.0f);
    EXPECT_GT(last.a, 0.0f);
    EXPECT_EQ(FramesUntilComplete(tween), 7);
    EXPECT_EQ(last, Color(0.2f, 0.4f, 0.6f, 0));
}

TEST_F(TweenKinds, PropertyReadsItsStartWhenTheDelayIsOver) {
    float field = 3;
    TweenHandle tween =
        tweens.To([&] { return field; }, [&](float v) { field = v; }, 10, 0.5f).SetDelay(0.25f).SetEase(Ease::Linear);
    // Five of the 15 delay frames; the start must not have been read yet.
    Step(5);
    field = 5; // changed during the delay: the tween starts from here
    // Ten frames finish the delay and 15 play half of the tween: 5 + (10 - 5) / 2 = 7.5. Had the
    // start been read at creation, as 3, this would give 6.5.
    Step(10 + 15);
    EXPECT_NEAR(field, 7.5f, 1e-4f);
    EXPECT_EQ(FramesUntilComplete(tween), 15);
    EXPECT_EQ(field, 10.0f);
}

TEST_F(TweenKinds, MoveInWorldSpaceUnderAParent) {
    GameObject& parent = MakeObject("Parent", {10, 0, 0});
    GameObject& child = MakeObject("Child");
    child.GetTransform().SetParent(&parent.GetTransform(), false);
    TweenHandle tween = tweens.Move(child, {1, 2, 3}, 0.5f);
    EXPECT_EQ(FramesUntilComplete(tween), 30);
    EXPECT_EQ(child.GetTransform().Position(), Vector3(1, 2, 3));
    // The parent stands at x = 10 without turn or scale, so world x = 1 is local 1 - 10 = -9.
    EXPECT_EQ(child.GetTransform().LocalPosition(), Vector3(-9, 2, 3));
}

TEST_F(TweenKinds, LocalMoveRelativeEndsAtStartPlusOffset) {
    GameObject& node = MakeObject("Node", {2, 0, 0});
    TweenHandle tween = tweens.LocalMove(node, {1, 1, 0}, 0.5f).SetRelative();
    // The first step fixes the start at (2, 0, 0) and with it the end at (3, 1, 0); the move below
    // therefore has to come after some frames were played.
    Step(3);
    node.GetTransform().SetLocalPosition({4, 0, 0}); // captured already: no effect on the end
    EXPECT_EQ(FramesUntilComplete(tween), 27);
    // Start plus offset, (2 + 1, 0 + 1, 0). An end worked out from the later position would be (5,
    // 1, 0).
    EXPECT_EQ(node.GetTransform().LocalPosition(), Vector3(3, 1, 0));
}

TEST_F(TweenKinds, AxisMoveLeavesTheOtherAxesToOthers) {
    GameObject& arrow = MakeObject("Arrow", {-1, 0, 20});
    TweenHandle tween = tweens.MoveZ(arrow, 0, 0.5f).SetEase(Ease::Linear);
    Step(15);
    // Half of the 30 frames with linear easing: 20 * (1 - 0.5) = 10.
    EXPECT_EQ(arrow.GetTransform().Position().z, 10.0f);
    Vector3 p = arrow.GetTransform().Position();
    arrow.GetTransform().SetPosition({5, 1, p.z}); // steered sideways while flying
    EXPECT_EQ(FramesUntilComplete(tween), 15);
    // The steered x = 5 and y = 1 survive to the end, so the tween writes z alone; writing back a
    // remembered whole position would return them to -1 and 0.
    EXPECT_EQ(arrow.GetTransform().Position(), Vector3(5, 1, 0));
}

struct RotateCase {
    RotateMode mode;
    Vector3 startEuler;
    Vector3 endEuler;
    Vector3 halfwayEuler; // with linear easing
};

TEST_F(TweenKinds, RotateTakesTheShortWayOrTurnsBeyond360) {
    // Fast ends at the same orientation by the shorter arc: 270 is reached as -90, so halfway is
    // -45. FastBeyond360 follows the numbers as written: from 45 to 1125 is 1080, and halfway is
    // 45 + 540 = 585, half a turn away from where it began.
    const RotateCase cases[] = {
        {RotateMode::Fast, {0, 0, 0}, {0, 90, 0}, {0, 45, 0}},
        {RotateMode::Fast, {0, 0, 0}, {0, 270, 0}, {0, -45, 0}},            // shorter the other way
        {RotateMode::Fast, {0, 0, 45}, {0, 0, 1125}, {0, 0, 45}},           // already there
        {RotateMode::FastBeyond360, {0, 0, 45}, {0, 0, 1125}, {0, 0, 585}}, // three turns on
        {RotateMode::FastBeyond360, {0, 0, 0}, {0, 180, 0}, {0, 90, 0}},
    };
    for (const RotateCase& c : cases) {
        GameObject& node = MakeObject();
        node.GetTransform().SetLocalEulerAngles(c.startEuler);
        TweenHandle tween = tweens.LocalRotate(node, c.endEuler, 1, c.mode).SetEase(Ease::Linear);
        Step(30);
        // Halfway is compared by angle with a small tolerance, since the blended rotation carries
        // rounding; the end below must match exactly.
        EXPECT_LT(AngleTo(node.GetTransform().LocalRotation(), c.halfwayEuler), 0.05f) << c.halfwayEuler.z;
        EXPECT_EQ(FramesUntilComplete(tween), 30);
        EXPECT_EQ(node.GetTransform().LocalRotation(), Quaternion::Euler(c.endEuler));
    }
}

TEST_F(TweenKinds, WorldRotateUnderATurnedParent) {
    GameObject& parent = MakeObject("Parent");
    parent.GetTransform().SetEulerAngles({0, 90, 0});
    GameObject& child = MakeObject("Child");
    child.GetTransform().SetParent(&parent.GetTransform(), false);
    EXPECT_EQ(FramesUntilComplete(tweens.Rotate(child, {0, 180, 0}, 0.25f)), 15);
    EXPECT_LT(AngleTo(child.GetTransform().Rotation(), {0, 180, 0}), 0.01f);
    // Turned by 90 already, the parent leaves 180 - 90 = 90 for the child's own rotation.
    EXPECT_LT(AngleTo(child.GetTransform().LocalRotation(), {0, 90, 0}), 0.01f);
}

TEST_F(TweenKinds, ScaleFollowsItsEase) {
    GameObject& node = MakeObject();
    // No ease is set, so this checks the default curve: at half time 1 - (1 - 0.5)^2 = 0.75 of the
    // way from 1 to 0, which leaves 0.25.
    TweenHandle tween = tweens.Scale(node, Vector3::Zero(), 0.5f);
    Step(15);
    EXPECT_NEAR(node.GetTransform().LocalScale().x, 0.25f, 1e-4f); // out-quad: 3/4 of the way at half time
    EXPECT_EQ(FramesUntilComplete(tween), 15);
    EXPECT_EQ(node.GetTransform().LocalScale(), Vector3::Zero());
}

TEST_F(TweenKinds, FadeWaitsForItsDelayThenReachesZero) {
    FadeProbe& sprite = MakeObject("Praise").AddComponent<FadeProbe>();
    TweenHandle tween = tweens.Fade(sprite, 0, 0.5f).SetDelay(0.35f).SetEase(Ease::Linear);
    // 0.35 s is exactly 21 frames, so the delay has just run out and the fade has not moved yet.
    Step(21);
    EXPECT_EQ(sprite.value, 1.0f);
    // Half of the fade's 30 frames, counted from the end of the delay.
    Step(15);
    EXPECT_NEAR(sprite.value, 0.5f, 1e-4f);
    EXPECT_EQ(FramesUntilComplete(tween), 15);
    EXPECT_EQ(sprite.value, 0.0f);
}

TEST_F(TweenKinds, OutBackOvershootsBeforeSettling) {
    GameObject& popup = MakeObject();
    popup.GetTransform().SetLocalScale(Vector3::Zero());
    TweenHandle tween = tweens.Scale(popup, Vector3::One(), 0.5f).SetEase(Ease::OutBack);
    // The overshoot lies somewhere inside the run and is gone at the end, so the largest scale is
    // gathered on every update.
    float largest = 0;
    tween.OnUpdate([&] { largest = std::max(largest, popup.GetTransform().LocalScale().x); });
    EXPECT_EQ(FramesUntilComplete(tween), 30);
    EXPECT_GT(largest, 1.05f);
    EXPECT_EQ(popup.GetTransform().LocalScale(), Vector3::One());
}

TEST_F(TweenKinds, JumpPeaksAtItsHeightAndEndsOnItsEndPoint) {
    GameObject& half = MakeObject("Half", {1, 0, 0});
    // Two jumps of height 2 share 1 s, so each arc takes 30 of the 60 frames.
    TweenHandle tween = tweens.Jump(half, {4, 0, 2}, 2, 2, 1).SetEase(Ease::Linear);
    std::vector<float> heights;
    tween.OnUpdate([&] { heights.push_back(half.GetTransform().Position().y); });
    EXPECT_EQ(FramesUntilComplete(tween), 60);
    // The checks below index by frame, with entry 14 being frame 15, so the run must have logged
    // exactly one height per frame.
    ASSERT_EQ(heights.size(), 60u);
    EXPECT_NEAR(heights[14], 2, 1e-4f); // first arc's top at a quarter
    EXPECT_NEAR(heights[29], 0, 1e-4f); // back down between the two jumps
    EXPECT_NEAR(heights[44], 2, 1e-4f); // second arc's top
    EXPECT_LE(*std::max_element(heights.begin(), heights.end()), 2.0f + 1e-4f);
    EXPECT_EQ(half.GetTransform().Position(), Vector3(4, 0, 2));
}

TEST_F(TweenKinds, RelativeJumpEndsAtItsOffset) {
    GameObject& half = MakeObject("Half", {1, 1, 5});
    TweenHandle tween =
        tweens.Jump(half, Vector3::Up() * 2 + Vector3::Forward() * 10 + Vector3::Right() * 3, 2, 1, 0.75f)
            .SetRelative();
    EXPECT_EQ(FramesUntilComplete(tween), 45);
    // The offset adds up to (3, 2, 10), and (1, 1, 5) plus that is (4, 3, 15); the jump's own
    // height adds nothing at the end.
    EXPECT_EQ(half.GetTransform().Position(), Vector3(4, 3, 15));
}

TEST_F(TweenKinds, ShakeReturnsExactlyToItsStartAndRepeatsWithASeed) {
    const Vector3 home{1, 2, -10};
    GameObject& camera = MakeObject("Camera", home);
    auto shakeRun = [&](uint32_t seed) {
        // Seeding right before the shake is made puts the generator in a known state, so each run
        // depends on its seed alone and not on the runs before it.
        Random::Seed(seed);
        std::vector<Vector3> path;
        TweenHandle shake = tweens.ShakePosition(camera, 0.5f, 0.5f, 10, 90, true);
        shake.OnUpdate([&] { path.push_back(camera.GetTransform().LocalPosition()); });
        EXPECT_EQ(FramesUntilComplete(shake), 30);
        // An exact return also matters to the next run, which starts from wherever the camera was
        // left.
        EXPECT_EQ(camera.GetTransform().LocalPosition(), home);
        return path;
    };
    std::vector<Vector3> first = shakeRun(7);
    float furthest = 0;
    for (const Vector3& p : first) furthest = std::max(furthest, (p - home).Magnitude());
    // Guards against a shake that never moves, which would pass the checks for the way home and
    // for repeating.
    EXPECT_GT(furthest, 0.1f);
    // With at most 0.5 on each of three axes the farthest point is a cube's corner, 0.5 * sqrt(3),
    // about 0.866.
    EXPECT_LE(furthest, 0.5f * 1.7321f); // strength on each axis

    EXPECT_EQ(shakeRun(7), first);
    EXPECT_NE(shakeRun(8), first);
}

TEST_F(TweenKinds, EmptyTweenAndDelayedCallTakeTheirTime) {
    EXPECT_EQ(FramesUntilComplete(tweens.Empty(0.5f)), 30);
    int calls = 0;
    tweens.DelayedCall(0.25f, [&] { ++calls; });
    // 0.25 s is 15 frames: silence through the 14th, the call on the next one.
    Step(14);
    EXPECT_EQ(calls, 0);
    Step(1);
    EXPECT_EQ(calls, 1);
    // Twice the delay again, enough to expose a call that repeats.
    Step(30);
    EXPECT_EQ(calls, 1);
}

} // namespace
} // namespace engine::test
