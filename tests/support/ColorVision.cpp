/*
 * Measures how far apart two colours look, to typical eyes or after a simulated loss of one cone
 * type. Simulate decodes a colour to linear light, multiplies it by the matrix for the deficiency
 * and encodes it again, so its result can go straight into ToLab or DeltaE2000. The colour
 * overload of DeltaE2000 converts both colours with ToLab and hands them to the Lab overload,
 * where the formula is. The functions share no mutable state and can be called in any order.
 */
#include "support/ColorVision.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace test {
namespace {

using Matrix = std::array<std::array<double, 3>, 3>;

// Machado et al. 2009, table of severity 1.0 (rows give linear R, G, B).
constexpr Matrix kProtanopia{
    {{0.152286, 1.052583, -0.204868}, {0.114503, 0.786281, 0.099216}, {-0.003882, -0.048116, 1.051998}}};
constexpr Matrix kDeuteranopia{
    {{0.367322, 0.860646, -0.227968}, {0.280085, 0.672501, 0.047413}, {-0.011820, 0.042940, 0.968881}}};
constexpr Matrix kTritanopia{
    {{1.255528, -0.076749, -0.178779}, {-0.078411, 0.930809, 0.147602}, {0.004733, 0.691367, 0.303900}}};

const Matrix& MatrixOf(Dichromacy deficiency) {
    switch (deficiency) {
    case Dichromacy::Protanopia: return kProtanopia;
    case Dichromacy::Deuteranopia: return kDeuteranopia;
    case Dichromacy::Tritanopia: return kTritanopia;
    }
    // Reached only by a value outside the three enumerators.
    return kDeuteranopia;
}

double Radians(double degrees) { return degrees * std::numbers::pi / 180; }
double Degrees(double radians) { return radians * 180 / std::numbers::pi; }
double Pow7(double x) { return std::pow(x, 7); }

// The hue angle in degrees, 0..360; 0 for a neutral colour.
double Hue(double a, double b) {
    if (a == 0 && b == 0) return 0;
    const double h = Degrees(std::atan2(b, a));
    return h < 0 ? h + 360 : h;
}

} // namespace

std::string_view NameOf(Dichromacy deficiency) {
    switch (deficiency) {
    case Dichromacy::Protanopia: return "protanopia";
    case Dichromacy::Deuteranopia: return "deuteranopia";
    case Dichromacy::Tritanopia: return "tritanopia";
    }
    return "?";
}

// Near black the curve is a straight line, above that a power: 0.5 encoded is about 0.214 linear.
double ToLinear(double encoded) {
    return encoded <= 0.04045 ? encoded / 12.92 : std::pow((encoded + 0.055) / 1.055, 2.4);
}

double ToEncoded(double linear) {
    // The matrices have negative entries, so a row can leave the range: pure red under protanopia
    // gives -0.003882 for blue, which becomes 0 here.
    linear = std::clamp(linear, 0.0, 1.0);
    return linear <= 0.0031308 ? 12.92 * linear : 1.055 * std::pow(linear, 1 / 2.4) - 0.055;
}

engine::Color Simulate(engine::Color color, Dichromacy deficiency) {
    const std::array<double, 3> in{ToLinear(color.r), ToLinear(color.g), ToLinear(color.b)};
    const Matrix& m = MatrixOf(deficiency);
    std::array<double, 3> out{};
    for (size_t row = 0; row < 3; ++row)
        out[row] = ToEncoded(m[row][0] * in[0] + m[row][1] * in[1] + m[row][2] * in[2]);
    return {static_cast<float>(out[0]), static_cast<float>(out[1]), static_cast<float>(out[2]), color.a};
}

Lab ToLab(engine::Color color) {
    const double r = ToLinear(color.r), g = ToLinear(color.g), b = ToLinear(color.b);
    // sRGB to CIE XYZ, each over the D65 white's.
    const double x = (0.4124564 * r + 0.3575761 * g + 0.1804375 * b) / 0.95047;
    // The weights of this row add up to 1, the white's own Y, so there is nothing to divide by.
    const double y = 0.2126729 * r + 0.7151522 * g + 0.0721750 * b;
    const double z = (0.0193339 * r + 0.1191920 * g + 0.9503041 * b) / 1.08883;
    constexpr double kEpsilon = 216.0 / 24389.0, kKappa = 24389.0 / 27.0;
    // The cube root and the line meet at kEpsilon, where both give 6/29. For black f gives 16/116,
    // which makes l exactly 0.
    auto f = [](double t) { return t > kEpsilon ? std::cbrt(t) : (kKappa * t + 16) / 116; };
    const double fx = f(x), fy = f(y), fz = f(z);
    return {116 * fy - 16, 500 * (fx - fy), 200 * (fy - fz)};
}

double DeltaE2000(const Lab& first, const Lab& second) {
    const double meanChroma = (std::hypot(first.a, first.b) + std::hypot(second.a, second.b)) / 2;
    // Stretches the a axis for greyish pairs: g is 0.5 at zero chroma, about 0.146 at 25 and close
    // to 0 for vivid colours.
    const double g = 0.5 * (1 - std::sqrt(Pow7(meanChroma) / (Pow7(meanChroma) + Pow7(25))));
    const double a1 = (1 + g) * first.a, a2 = (1 + g) * second.a;
    const double c1 = std::hypot(a1, first.b), c2 = std::hypot(a2, second.b);
    const double h1 = Hue(a1, first.b), h2 = Hue(a2, second.b);

    const double deltaL = second.l - first.l;
    const double deltaC = c2 - c1;
    double deltaH = 0;
    // A neutral colour has no hue, so the hue difference stays 0 when either chroma is 0.
    if (c1 * c2 != 0) {
        deltaH = h2 - h1;
        // Takes the short way round the circle: from 350 to 10 degrees is -340, which becomes 20.
        if (deltaH > 180) deltaH -= 360;
        if (deltaH < -180) deltaH += 360;
    }
    const double deltaBigH = 2 * std::sqrt(c1 * c2) * std::sin(Radians(deltaH / 2));

    const double meanL = (first.l + second.l) / 2;
    const double meanC = (c1 + c2) / 2;
    // Hue gives 0 for a neutral colour, so with one neutral the sum is already the other's hue.
    double meanH = h1 + h2;
    if (c1 * c2 != 0) {
        // Hues more than 180 apart are averaged across 0 degrees: 350 and 10 give 0, 10 and 300
        // give 335.
        if (std::abs(h1 - h2) <= 180)
            meanH = (h1 + h2) / 2;
        else
            meanH = h1 + h2 < 360 ? (h1 + h2 + 360) / 2 : (h1 + h2 - 360) / 2;
    }
    const double t = 1 - 0.17 * std::cos(Radians(meanH - 30)) + 0.24 * std::cos(Radians(2 * meanH)) +
                     0.32 * std::cos(Radians(3 * meanH + 6)) - 0.20 * std::cos(Radians(4 * meanH - 63));
    // Peaks at 30 degrees for a mean hue of 275 and fades quickly on both sides, so the rotation
    // term matters only around there.
    const double deltaTheta = 30 * std::exp(-std::pow((meanH - 275) / 25, 2));
    const double rotationC = 2 * std::sqrt(Pow7(meanC) / (Pow7(meanC) + Pow7(25)));
    const double sL = 1 + 0.015 * std::pow(meanL - 50, 2) / std::sqrt(20 + std::pow(meanL - 50, 2));
    const double sC = 1 + 0.045 * meanC;
    const double sH = 1 + 0.015 * meanC * t;
    const double rotation = -std::sin(Radians(2 * deltaTheta)) * rotationC;
    const double l = deltaL / sL, c = deltaC / sC, h = deltaBigH / sH;
    return std::sqrt(l * l + c * c + h * h + rotation * c * h);
}

double DeltaE2000(engine::Color first, engine::Color second) { return DeltaE2000(ToLab(first), ToLab(second)); }

} // namespace test
