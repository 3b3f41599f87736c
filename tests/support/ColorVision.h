#pragma once
// Colour vision for tests of colours that must be told apart: a simulation of dichromacy, the
// CIELAB coordinates of an sRGB colour and the CIEDE2000 difference between two of them.
//
// Simulate applies the model of Machado, Oliveira and Fernandes, "A Physiologically-based Model
// for Simulation of Color Vision Deficiency" (IEEE TVCG 15(6), 2009), at severity 1 (the
// missing cone's function wholly lost): one 3 × 3 matrix per deficiency on linear sRGB, the
// result clamped to the sRGB cube. ToLab uses the sRGB primaries and the D65 white; DeltaE2000
// follows Sharma, Wu and Dalal, "The CIEDE2000 Color-Difference Formula: Implementation Notes,
// Supplementary Test Data, and Mathematical Observations" (2005), with kL = kC = kH = 1.
// Colours are engine colours (sRGB, 0..1); alpha is ignored.

#include "engine/core/Color.h"

#include <array>
#include <string_view>

namespace test {

enum class Dichromacy { Protanopia, Deuteranopia, Tritanopia };

std::string_view NameOf(Dichromacy deficiency);

struct Lab {
    double l = 0, a = 0, b = 0;
};

// The colour as seen with the deficiency, shown to typical eyes.
engine::Color Simulate(engine::Color color, Dichromacy deficiency);
Lab ToLab(engine::Color color);
double DeltaE2000(const Lab& first, const Lab& second);
double DeltaE2000(engine::Color first, engine::Color second);

// sRGB's transfer function and its inverse, per channel (0..1).
double ToLinear(double encoded);
double ToEncoded(double linear);

} // namespace test
