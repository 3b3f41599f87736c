#pragma once
// The rig every figure of the game shares (the heroes, the opponent): seven art parts in the
// same frames (Art/README.md: head, torso, arm-upper, arm-lower, hand, leg-upper, leg-lower),
// each on a bone object placed at its joint, so that the animator's clips turn limbs about
// their pivots. Bones, in world units at PixelsPerUnit art pixels per unit, feet at the root's
// origin, facing -z (the camera behind the hero sees the art's front):
//
//   Body (0, 0, 0)                        the whole figure; the opponent's clips bob it
//     Torso (0, HipHeight)                the torso's hip line; Head at its neck
//     ArmL / ArmR at the shoulders        upper arms, hanging down; L is the -x side
//       ForearmL / ForearmR at the elbows
//         LeftHand / RightHand at the wrists (the hand IK bones)
//           LeftGrip / RightGrip          where a weapon's grip goes (ModelInfo's hands)
//     LegL / LegR at the hips, ShinL / ShinR at the knees
//
// Parts nearer the camera stand a little towards -z so they paint over the torso (the drawer
// paints far to near). Built once per model copy; main thread.

#include "engine/core/GameObject.h"

#include <string_view>

namespace game {

class Figure {
public:
    static constexpr float PixelsPerUnit = 300;
    // Feet to hip joint: lower leg (knee pivot to sole) plus upper leg (hip to knee).
    static constexpr float HipHeight = (176 - 34 + 108 - 36) / PixelsPerUnit;

    // Builds the parts of the art set `art` (a resource path prefix such as "Art/hero-ninja",
    // completed with "-head.svg" and so on) under `root`.
    static void Build(engine::GameObject& root, std::string_view art);
};

} // namespace game
