#include "game/gameplay/ArrowEx.h"

namespace game {

float ArrowEx::GetAngle(ArrowDirection direction) {
    switch (direction) {
    case ArrowDirection::Left: return 90.0f;
    case ArrowDirection::Down: return 180.0f;
    case ArrowDirection::Up: return 0.0f;
    case ArrowDirection::Right: return -90.0f;
    }
    // Note types outside 0..3 arrive here cast to ArrowDirection.
    return 45.0f;
}

} // namespace game
