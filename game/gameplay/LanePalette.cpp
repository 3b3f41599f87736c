/*
 * Maps a colour-blind mode to one of three constant palettes built at compile time; callers share
 * these by reference and nothing is copied.
 */
#include "game/gameplay/LanePalette.h"

#include <cstdint>

namespace game {
namespace {

// Red is the top byte, blue the lowest: 0x003778 gives 0, 55 / 255 and 120 / 255.
constexpr engine::Color Rgb(uint32_t hex) {
    return {static_cast<float>((hex >> 16) & 0xff) / 255.0f, static_cast<float>((hex >> 8) & 0xff) / 255.0f,
            static_cast<float>(hex & 0xff) / 255.0f};
}

constexpr LanePalette kOff{{engine::Color(0.76f, 0.29f, 0.96f), engine::Color(0.0f, 0.84f, 1.0f),
                            engine::Color(0.2f, 0.95f, 0.35f), engine::Color(1.0f, 0.86f, 0.15f)}};
constexpr LanePalette kRedGreen{{Rgb(0xad1cf7), Rgb(0x003778), Rgb(0xa9fff6), Rgb(0x9db5ff)}};
constexpr LanePalette kBlueYellow{{Rgb(0x7400dd), Rgb(0xd2fff7), Rgb(0x1a9100), Rgb(0xffe8f6)}};

} // namespace

const LanePalette& LanePalette::For(ColorBlindMode mode) {
    switch (mode) {
    case ColorBlindMode::RedGreen: return kRedGreen;
    case ColorBlindMode::BlueYellow: return kBlueYellow;
    case ColorBlindMode::Off: break;
    }
    // Off leaves the switch and lands here, as would a value outside the enum.
    return kOff;
}

} // namespace game
