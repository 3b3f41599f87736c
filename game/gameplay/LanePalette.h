#pragma once
// The colours of the four lanes, Left, Down, Up, Right (their player arrows, the arrows'
// glows, their hit effects and their targets on the hero's line), for each colour-blind mode,
// and the opponent's colours, which no mode changes: its arrows come dark with a red saw-toothed
// outline and a red spiked glow (the reds are those of Art/arrow-outline-opponent.svg and
// Art/glow-opponent.svg). The level's stage takes its palette when it is built.
//
// Off keeps violet, cyan, green and yellow, none of them sharing a hue with the red. The
// other two were chosen, with a simulation of the deficiency and CIEDE2000 distances, to keep
// the lanes apart from each other and from the reds as seen with it: RedGreen (magenta, sky
// blue, aqua, yellow) with deuteranopia and protanopia, BlueYellow (violet, cyan, dark green,
// cream) with tritanopia. Every lane colour stays bright, so a player arrow never looks like
// the opponent's dark body; the direction each arrow and target points in is a second cue.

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
