#pragma once
// The colours of the four lanes, Left, Down, Up, Right (their player arrows, the arrows'
// glows, their hit effects and their targets on the hero's line), for each colour-blind mode,
// and the opponent's colours, which no mode changes: its arrows come dark with a red saw-toothed
// outline and a red spiked glow (the reds are those of Art/arrow-outline-opponent.svg and
// Art/glow-opponent.svg). The level's stage takes its palette when it is built.
//
// Off keeps violet, cyan, green and yellow, none of them sharing a hue with the red. The
// other two were chosen with a simulation of the deficiency and CIEDE2000 distances: as seen
// with it, every lane stays at least 40 from the opponent's reds and clear of its dark body,
// and the lanes as far from each other as that leaves room for. RedGreen (violet, navy, pale
// aqua, periwinkle) is for deuteranopia and protanopia: those eyes keep lightness and one axis
// of hue, blue to yellow, and the red sits mid-way on it, so every lane 40 from it is bluish or
// pale and the lanes stay about 20 apart. BlueYellow (violet, pale aqua, green, pale pink) is
// for tritanopia; its lanes stay about 34 apart. Where colours come close, the direction each
// arrow and target points in tells the lanes apart.

#include "game/common/AccessibilitySettings.h"

#include "engine/core/Color.h"

#include <array>

namespace game {

struct LanePalette {
    std::array<engine::Color, 4> lanes; // indexed by ArrowDirection

    static const LanePalette& For(ColorBlindMode mode);

    static constexpr engine::Color OpponentBody{0.3f, 0.08f, 0.12f};
    static constexpr engine::Color OpponentOutline{0xe0 / 255.0f, 0x14 / 255.0f, 0x1e / 255.0f}; // #e0141e
    static constexpr engine::Color OpponentGlow{0xff / 255.0f, 0x30 / 255.0f, 0x20 / 255.0f};    // #ff3020
};

} // namespace game
