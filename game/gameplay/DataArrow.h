#pragma once
// One lane of the stage, set by the scene: the colour and glow of its player arrows (and of
// the hit effect), the direction of its arrows, and the point where they appear.

#include "game/gameplay/ArrowDirection.h"

#include "engine/core/Color.h"
#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"

namespace game {

struct DataArrow {
    engine::Color color;
    engine::SpriteRef fakeLight;
    ArrowDirection arrowDirection = ArrowDirection::Left;
    engine::Handle<engine::GameObject> pos;  // its world position is the lane's spawn point
};

} // namespace game
