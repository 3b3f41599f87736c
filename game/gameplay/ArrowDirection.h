#pragma once
// The lane of an arrow and the direction of an opponent pose. Chart note types 0 to 3 are
// these values. A note type outside 0 to 3 stays in the timeline and never becomes an arrow,
// so code that turns a note type into an ArrowDirection must expect values outside the four
// names.

#include <cstdint>

namespace game {

enum class ArrowDirection : int32_t {
    Left = 0,
    Down = 1,
    Up = 2,
    Right = 3,
};

} // namespace game
