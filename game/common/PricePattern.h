#pragma once
// A price: its kind and its value in diamonds (shop items, songs).

#include "game/common/PriceType.h"

#include <cstdint>

namespace game {

struct PricePattern {
    PriceType type = PriceType::Coin;
    int32_t value = 0; // diamonds

    bool IsCoin() const { return type == PriceType::Coin; }
};

} // namespace game
