#pragma once
// Fixed orientation of each arrow direction: the angle in degrees about the z axis (the axis
// along the road). Pure functions, callable from any thread.

#include "game/gameplay/ArrowDirection.h"

#include "engine/core/Quaternion.h"

namespace game {

class ArrowEx {
public:
    // Left 90, Down 180, Up 0, Right -90; any value outside the four directions 45.
    static float GetAngle(ArrowDirection direction);
    // A turn of GetAngle degrees about the z axis only.
    static engine::Quaternion GetQuaternion(ArrowDirection direction) {
        return engine::Quaternion::Euler(0, 0, GetAngle(direction));
    }
};

} // namespace game
