/*
 * Assembles a figure as a tree of bone objects with sprite children. Build makes a short-lived Rig
 * holding the scene and the art prefix, then adds bones from the hips outwards, because a bone
 * needs its parent to exist. Joint offsets are differences of art rows, so a change to the art's
 * joints must be matched in the numbers here.
 */
#include "game/progress/Figure.h"

#include "engine/core/Scene.h"
#include "engine/render/SpriteRenderer.h"

#include <string>

namespace game {
namespace {

// One art part: its file suffix, its size and the pivot it hangs from, in art pixels (y down).
struct Part {
    const char* file;
    float width, height;
    float pivotX, pivotY;
};

constexpr Part kHead{"head", 192, 224, 96, 212};
constexpr Part kTorso{"torso", 176, 224, 88, 208}; // pivot: the middle of the hip line
constexpr Part kArmUpper{"arm-upper", 56, 132, 28, 28};
constexpr Part kArmLower{"arm-lower", 52, 124, 26, 26};
constexpr Part kHand{"hand", 60, 60, 30, 10};
constexpr Part kLegUpper{"leg-upper", 72, 144, 36, 36};
constexpr Part kLegLower{"leg-lower", 84, 176, 42, 34};

// Art pixels to world units, y up.
constexpr float Units(float pixels) { return pixels / Figure::PixelsPerUnit; }

// Depth offsets (towards the camera is -z) and drawing orders among parts.
constexpr float kLegDepth = 0.04f;
constexpr float kHeadDepth = -0.02f;
constexpr float kArmDepth = -0.1f;
constexpr float kHandDepth = -0.12f;

class Rig {
public:
    Rig(engine::GameObject& root, std::string_view art) : scene_(root.GetScene()), art_(art) {}

    engine::GameObject& Bone(const char* name, engine::GameObject& parent, engine::Vector3 local) {
        engine::GameObject& bone = scene_.CreateObject(name, &parent.GetTransform());
        bone.GetTransform().SetLocalPosition(local);
        return bone;
    }

    // The part's picture on a child of the bone, offset so that its pivot sits on the bone.
    void Picture(engine::GameObject& bone, const Part& part, int order, bool mirrored) {
        engine::GameObject& picture = scene_.CreateObject(bone.Name() + " art", &bone.GetTransform());
        const float dx = part.width / 2 - part.pivotX;
        const float dy = part.pivotY - part.height / 2;
        picture.GetTransform().SetLocalPosition({Units(mirrored ? -dx : dx), Units(dy), 0});
        auto& sprite = picture.AddComponent<engine::SpriteRenderer>(
            engine::MakeSprite(art_ + "-" + part.file + ".svg", {part.width, part.height}));
        sprite.SetPixelsPerUnit(Figure::PixelsPerUnit);
        sprite.SetSortingOrder(order);
        sprite.SetFlipX(mirrored);
    }

    // The -x limb uses the art as drawn and the +x limb flips the same file, so one set of
    // pictures serves both sides.
    void Arm(engine::GameObject& torso, bool left) {
        const float side = left ? -1.0f : 1.0f;
        engine::GameObject& arm = Bone(left ? "ArmL" : "ArmR", torso, {side * Units(64), Units(174), kArmDepth});
        Picture(arm, kArmUpper, 3, !left);
        engine::GameObject& forearm = Bone(left ? "ForearmL" : "ForearmR", arm, {0, -Units(104 - 28), 0});
        Picture(forearm, kArmLower, 4, !left);
        engine::GameObject& hand =
            Bone(left ? "LeftHand" : "RightHand", forearm, {0, -Units(98 - 26), kHandDepth - kArmDepth});
        Picture(hand, kHand, 5, !left);
        Bone(left ? "LeftGrip" : "RightGrip", hand, {0, -Units(32 - 10), 0});
    }

    void Leg(engine::GameObject& body, bool left) {
        const float side = left ? -1.0f : 1.0f;
        engine::GameObject& leg = Bone(left ? "LegL" : "LegR", body, {side * Units(28), Figure::HipHeight, kLegDepth});
        Picture(leg, kLegUpper, 0, !left);
        // The knee is 72 pixels below the hip, and the lower leg reaches 176 - 34 = 142 further.
        // Together they make the 214 of HipHeight, so the soles rest at y 0.
        engine::GameObject& shin = Bone(left ? "ShinL" : "ShinR", leg, {0, -Units(108 - 36), 0});
        Picture(shin, kLegLower, 0, !left);
    }

private:
    engine::Scene& scene_;
    std::string art_;
};

} // namespace

void Figure::Build(engine::GameObject& root, std::string_view art) {
    Rig rig(root, art);
    engine::GameObject& body = rig.Bone("Body", root, {});
    // Legs hang from Body, not Torso, so turning the torso leaves the feet in place.
    rig.Leg(body, true);
    rig.Leg(body, false);
    engine::GameObject& torso = rig.Bone("Torso", body, {0, HipHeight, 0});
    rig.Picture(torso, kTorso, 1, false);
    engine::GameObject& head = rig.Bone("Head", torso, {0, Units(208 - 10), kHeadDepth});
    rig.Picture(head, kHead, 2, false);
    rig.Arm(torso, true);
    rig.Arm(torso, false);
}

} // namespace game
