/*
 * Compares the overlap answers for boxes and spheres with a table of placed pairs, then checks the
 * world volume of a collider under a scaled parent. Each pair is built as real colliders in a
 * scene, asked for in both orders, and stepped through a PhysicsWorld, so the geometry and the
 * contact phase must agree.
 */
#include "engine/physics/TriggerVolume.h"

#include "PhysicsFixture.h"

#include <gtest/gtest.h>

#include <variant>

namespace engine::test {
namespace {

struct BoxShape {
    // Full edge lengths, not halves: two boxes of size 1 touch at a centre distance of 1.
    Vector3 size;
    // Offset in the object's own space, scaled with it: z = 1 under a z scale of 2 puts the centre
    // at 2.
    Vector3 center;
};
struct SphereShape {
    float radius;
    Vector3 center;
};

// A shape with the transform it gets; the angles and scale default to none and one, so a case
// names them only when they matter.
struct Placed {
    std::variant<BoxShape, SphereShape> shape;
    Vector3 position;
    Vector3 euler{}; // degrees
    Vector3 scale = Vector3::One();
};

struct OverlapCase {
    const char* what;
    Placed a;
    Placed b;
    bool overlaps;
};

// Limits are closed: touching counts as overlap. Scaled box: 1.5 + 0.5 = 2 reaches 1.9. Turned
// box: its half length of 2 points up y, leaving 0.25 + 0.5 = 0.75 sideways, short of 1.6. Scaled
// sphere: 0.5 × 3 + 0.5 = 2 reaches 1.9 even along z, where the scale is 1. Corners: offsets of
// 0.4 per axis are 0.69 away, outside the radius of 0.5; offsets of 0.25 are 0.43 away, inside it.
const OverlapCase kCases[] = {
    {"boxes apart", {BoxShape{{1, 1, 1}, {}}, {0, 0, 0}}, {BoxShape{{1, 1, 1}, {}}, {1.01f, 0, 0}}, false},
    {"boxes touching faces", {BoxShape{{1, 1, 1}, {}}, {0, 0, 0}}, {BoxShape{{1, 1, 1}, {}}, {1, 0, 0}}, true},
    {"boxes apart on one axis only",
     {BoxShape{{1, 1, 1}, {}}, {0, 0, 0}},
     {BoxShape{{1, 1, 1}, {}}, {0.5f, 0.5f, 2}},
     false},
    {"box scaled into reach",
     {BoxShape{{1, 1, 1}, {}}, {0, 0, 0}, {}, {3, 1, 1}},
     {BoxShape{{1, 1, 1}, {}}, {1.9f, 0, 0}},
     true},
    {"box centre offset moves with scale",
     {BoxShape{{1, 1, 1}, {0, 0, 1}}, {0, 0, 0}, {}, {1, 1, 2}},
     {SphereShape{0.1f, {}}, {0, 0, 2.5f}},
     true},
    {"long box turned a quarter about z reaches up",
     {BoxShape{{4, 0.5f, 0.5f}, {}}, {0, 0, 0}, {0, 0, 90}},
     {SphereShape{0.5f, {}}, {0, 2.4f, 0}},
     true},
    {"long box turned a quarter about z no longer reaches sideways",
     {BoxShape{{4, 0.5f, 0.5f}, {}}, {0, 0, 0}, {0, 0, 90}},
     {SphereShape{0.5f, {}}, {1.6f, 0, 0}},
     false},
    {"spheres apart", {SphereShape{0.5f, {}}, {0, 0, 0}}, {SphereShape{0.5f, {}}, {0, 1.01f, 0}}, false},
    {"spheres touching", {SphereShape{0.5f, {}}, {0, 0, 0}}, {SphereShape{0.5f, {}}, {0, 1, 0}}, true},
    {"sphere scaled by its largest axis",
     {SphereShape{0.5f, {}}, {0, 0, 0}, {}, {1, 3, 1}},
     {SphereShape{0.5f, {}}, {0, 0, 1.9f}},
     true},
    {"sphere beside a box face", {SphereShape{0.5f, {}}, {0, 0, 0}}, {BoxShape{{1, 1, 1}, {}}, {0.99f, 0, 0}}, true},
    {"sphere off a box corner",
     {SphereShape{0.5f, {}}, {0, 0, 0}},
     {BoxShape{{1, 1, 1}, {}}, {0.9f, 0.9f, 0.9f}},
     false},
    {"sphere into a box corner",
     {SphereShape{0.5f, {}}, {0, 0, 0}},
     {BoxShape{{1, 1, 1}, {}}, {0.75f, 0.75f, 0.75f}},
     true},
    {"sphere centre inside a box",
     {SphereShape{0.1f, {}}, {0.2f, 0.2f, 0}},
     {BoxShape{{2, 2, 2}, {}}, {0, 0, 0}},
     true},
};

// The collider belongs to an object in the fixture's scene, so the returned reference must not
// outlive the fixture.
Collider& Build(PhysicsFixture& f, const Placed& placed) {
    GameObject& object = f.Make("Shape", placed.position);
    object.GetTransform().SetEulerAngles(placed.euler);
    object.GetTransform().SetLocalScale(placed.scale);
    if (const auto* box = std::get_if<BoxShape>(&placed.shape))
        return object.AddComponent<BoxCollider>(box->size, box->center);
    // The variant has two alternatives and the box was ruled out above, so this get cannot throw.
    const auto& sphere = std::get<SphereShape>(placed.shape);
    return object.AddComponent<SphereCollider>(sphere.radius, sphere.center);
}

TEST(TriggerVolume, OverlapOfPlacedColliders) {
    for (const OverlapCase& c : kCases) {
        // A new world for each case keeps earlier shapes out, so the count below can only be 0 or
        // 1.
        PhysicsFixture f;
        Collider& a = Build(f, c.a);
        Collider& b = Build(f, c.b);
        EXPECT_EQ(TriggerVolume::Overlaps(a.WorldVolume(), b.WorldVolume()), c.overlaps) << c.what;
        EXPECT_EQ(TriggerVolume::Overlaps(b.WorldVolume(), a.WorldVolume()), c.overlaps) << c.what << " (swapped)";
        // The same answer through a step, with one side as the sensor.
        a.SetSensor(true);
        f.Step();
        EXPECT_EQ(f.physics.ContactCount(), c.overlaps ? 1 : 0) << c.what;
    }
}

TEST(TriggerVolume, ChildColliderTakesItsParentsPlacement) {
    PhysicsFixture f;
    GameObject& parent = f.Make("Holder", {10, 0, 0});
    parent.GetTransform().SetLocalScale({2, 2, 2});
    GameObject& child = f.scene.CreateObject("Sensor", &parent.GetTransform());
    child.GetTransform().SetLocalPosition({1, 0, 0});
    auto& sphere = child.AddComponent<SphereCollider>(0.5f);
    TriggerVolume v = sphere.WorldVolume();
    // The parent's scale applies to the child's offset and radius: 10 + 2 × 1 = 12, and 2 × 0.5 =
    // 1.
    EXPECT_NEAR(v.center.x, 12, 1e-5f);
    EXPECT_NEAR(v.radius, 1, 1e-6f);
}

} // namespace
} // namespace engine::test
