#pragma once
// One lane of the stage, set by the scene: the colour of its player arrows (and of the hit
// effect), the looks of its player and opponent arrows, the direction of its arrows, and the
// point where they appear.

#include "game/gameplay/ArrowDirection.h"

#include "engine/core/Color.h"
#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"

namespace game {

// An arrow's look composed into one image (glow, body and outline, turned the lane's way with
// the glow upright), and the same without its glow for low power.
struct ArrowLook {
    engine::SpriteRef glowing;
    engine::SpriteRef plain;
};

struct DataArrow {
    engine::Color color;
    ArrowLook look;         // a player arrow of this lane
    ArrowLook opponentLook; // an opponent arrow in this lane
    ArrowDirection arrowDirection = ArrowDirection::Left;
    engine::Handle<engine::GameObject> pos; // its world position is the lane's spawn point
};

} // namespace game
