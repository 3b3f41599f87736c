#pragma once
// How an item is priced: in diamonds (Coin) or by watching an advertisement (Ads). Every
// price the game charges is paid in diamonds; the type is only carried along with the price.

#include <cstdint>

namespace game {

enum class PriceType : int32_t {
    Coin = 0,
    Ads = 1,
};

} // namespace game
