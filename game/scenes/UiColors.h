#pragma once
// The text colours every menu screen and popup shares, so a title or a price reads the same
// on each of them.

#include "engine/core/Color.h"

namespace game {

// Titles, prices, rewards and other highlights.
inline constexpr engine::Color kGold{1.0f, 0.85f, 0.3f};
// Secondary lines under a title: hints, explanations, small print.
inline constexpr engine::Color kSoft{0.8f, 0.82f, 1.0f};

} // namespace game
