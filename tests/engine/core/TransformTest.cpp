/*
 * Checks rotation and hierarchy maths with worked positions, comparing vectors within a small
 * tolerance. The quaternion tests fix which way positive angles turn and that conversions agree;
 * the transform tests build parents and children on a headless host and read world and local
 * values back after moves and reparenting.
 */
#include "engine/core/Scene.h"
#include "engine/platform/HeadlessHost.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST(QuaternionTest, EulerTurnsAxesTheWayOurContentExpects) {
    // A positive turn about z takes right to up, about y forward to right, and about x up to
    // forward.
    ExpectNear(Quaternion::Euler(0, 0, 90) * Vector3::Right(), Vector3::Up());
    ExpectNear(Quaternion::Euler(0, 90, 0) * Vector3::Forward(), Vector3::Right());
    ExpectNear(Quaternion::Euler(90, 0, 0) * Vector3::Up(), Vector3::Forward());
    ExpectNear(Quaternion::Euler(0, 180, 0) * Vector3::Forward(), -Vector3::Forward());
}

TEST(QuaternionTest, EulerAnglesRoundTrip) {
    const Vector3 cases[] = {{0, 0, 0}, {10, 20, 30}, {0, 180, 0}, {0, 0, 270}, {45, 300, 5}, {89, 10, 0}, {90, 30, 0}};
    for (Vector3 e : cases) {
        Quaternion q = Quaternion::Euler(e);
        // Compares rotations, not angles, because different angles can describe the same turn, as
        // at 90 degrees about x.
        Quaternion back = Quaternion::Euler(q.EulerAngles());
        EXPECT_LT(Quaternion::Angle(q, back), 0.05f) << e.x << " " << e.y << " " << e.z;
    }
}

TEST(QuaternionTest, SlerpHalfway) {
    Quaternion a = Quaternion::Identity();
    Quaternion b = Quaternion::Euler(0, 90, 0);
    EXPECT_NEAR(Quaternion::Angle(a, Quaternion::Slerp(a, b, 0.5f)), 45.0f, 0.01f);
}

TEST(TransformTest, WorldValuesFollowParents) {
    HeadlessHost host;
    Scene& scene = host.GetScene();
    Transform& parent = scene.CreateObject("parent").GetTransform();
    parent.SetPosition({1, 2, 3});
    parent.SetRotation(Quaternion::Euler(0, 90, 0));
    parent.SetLocalScale({2, 2, 2});
    Transform& child = scene.CreateObject("child", &parent).GetTransform();
    child.SetLocalPosition({0, 0, 1});
    // Local z 1 is doubled by the scale and turned by the yaw onto +x: 1 + 2 = 3.
    ExpectNear(child.Position(), {3, 2, 3});
    child.SetPosition({1, 2, 5});
    // Working back, the world offset of +2 in z becomes -1 in local x.
    ExpectNear(child.LocalPosition(), {-1, 0, 0});
    ExpectNear(child.LossyScale(), {2, 2, 2});
}

TEST(TransformTest, SetParentKeepsWorldOrLocal) {
    HeadlessHost host;
    Scene& scene = host.GetScene();
    Transform& parent = scene.CreateObject("parent").GetTransform();
    parent.SetPosition({10, 0, 0});
    Transform& a = scene.CreateObject("a").GetTransform();
    a.SetPosition({1, 1, 1});
    a.SetParent(&parent, true);
    ExpectNear(a.Position(), {1, 1, 1});
    ExpectNear(a.LocalPosition(), {-9, 1, 1});

    Transform& b = scene.CreateObject("b").GetTransform();
    b.SetPosition({1, 1, 1});
    b.SetParent(&parent, false);
    // Keeping local values lets the object jump: 10 + 1 = 11.
    ExpectNear(b.Position(), {11, 1, 1});
    EXPECT_EQ(parent.ChildCount(), 2);
    // Without a second argument the world position is kept.
    b.SetParent(nullptr);
    EXPECT_EQ(parent.ChildCount(), 1);
    ExpectNear(b.Position(), {11, 1, 1});
}

TEST(TransformTest, ReparentingUnderInactiveParentDeactivates) {
    HeadlessHost host;
    Scene& scene = host.GetScene();
    GameObject& hidden = scene.CreateObject("hidden");
    hidden.SetActive(false);
    GameObject& object = scene.CreateObject("object");
    object.GetTransform().SetParent(&hidden.GetTransform());
    // Its own flag is untouched; the inactive parent decides.
    EXPECT_TRUE(object.ActiveSelf());
    EXPECT_FALSE(object.ActiveInHierarchy());
}

} // namespace
} // namespace engine
