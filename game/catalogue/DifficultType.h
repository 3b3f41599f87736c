#pragma once
// The difficulty of a level. The stored form (CurrentDifficultKey_<song>) is the integer
// value; data assets write the name ("Easy", "Normal", "Hard"). A stored value outside 0..2
// stays what it is and reads as no difficulty in DifficultEx.

#include <cstdint>

namespace game {

enum class DifficultType : int32_t {
    Easy = 0,
    Normal = 1,
    Hard = 2,
};

} // namespace game
