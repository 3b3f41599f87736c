// The lane palettes as seen with the colour-blind conditions they are for. The simulation and
// the colour difference are the published ones, checked first against their authors' numbers
// and against what a dichromat cannot see; then every palette keeps each lane far from the
// opponent's reds and its dark body, and the lanes apart, as its players see them; and the
// reds are those of the opponent's art.
#include "game/gameplay/LanePalette.h"

#include "support/ColorVision.h"

#include "engine/assets/Resources.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <string>

namespace game {
namespace {

using ::test::DeltaE2000;
using ::test::Dichromacy;
using ::test::Lab;
using ::test::Simulate;

constexpr std::array<Dichromacy, 3> kEveryDeficiency{Dichromacy::Protanopia, Dichromacy::Deuteranopia,
                                                     Dichromacy::Tritanopia};

TEST(ColorVisionTest, DeltaE2000GivesSharmasTestData) {
    struct Case {
        Lab first, second;
        double expected;
    };
    // Pairs 1, 2, 3, 7, 17 to 20 and 25 of the supplementary test data, rounded as published.
    const Case cases[] = {
        {{50, 2.6772, -79.7751}, {50, 0, -82.7485}, 2.0425},
        {{50, 3.1571, -77.2803}, {50, 0, -82.7485}, 2.8615},
        {{50, 2.8361, -74.0200}, {50, 0, -82.7485}, 3.4412},
        {{50, 0, 0}, {50, -1, 2}, 2.3669},
        {{50, 2.5, 0}, {73, 25, -18}, 27.1492},
        {{50, 2.5, 0}, {61, -5, 29}, 22.8977},
        {{50, 2.5, 0}, {56, -27, -3}, 31.9030},
        {{50, 2.5, 0}, {58, 24, 15}, 19.4535},
        {{60.2574, -34.0099, 36.2677}, {60.4626, -34.1751, 39.4387}, 1.2644},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(DeltaE2000(c.first, c.second), c.expected, 5e-5) << c.expected;
        EXPECT_NEAR(DeltaE2000(c.second, c.first), c.expected, 5e-5) << "symmetric, " << c.expected;
    }
    const Lab white = ::test::ToLab(engine::Color::White());
    EXPECT_NEAR(white.l, 100, 1e-3);
    EXPECT_NEAR(white.a, 0, 1e-3);
    EXPECT_NEAR(white.b, 0, 1e-3);
}

TEST(ColorVisionTest, GreysLookTheSameWithEveryDeficiency) {
    for (Dichromacy deficiency : kEveryDeficiency) {
        for (float grey : {0.0f, 0.2f, 0.5f, 1.0f}) {
            const engine::Color seen = Simulate({grey, grey, grey}, deficiency);
            EXPECT_LT(DeltaE2000(seen, {grey, grey, grey}), 0.01) << ::test::NameOf(deficiency) << " " << grey;
        }
    }
}

// Smith and Pokorny's cone signals (L, M, S) of linear sRGB, as Viénot, Brettel and Mollon
// (1999) give them: an independent account of what each cone sees.
constexpr std::array<std::array<double, 3>, 3> kConesOfRgb{
    {{17.8824, 43.5161, 4.11935}, {3.45565, 27.1554, 3.86714}, {0.0299566, 0.184309, 1.46709}}};

// The linear-sRGB step that changes only cone `cone`'s signal, by `amount`.
std::array<double, 3> StepForCone(size_t cone, double amount) {
    // Solve kConesOfRgb · step = amount · e(cone) by Cramer's rule.
    const auto& m = kConesOfRgb;
    auto det = [](const std::array<std::array<double, 3>, 3>& a) {
        return a[0][0] * (a[1][1] * a[2][2] - a[1][2] * a[2][1]) - a[0][1] * (a[1][0] * a[2][2] - a[1][2] * a[2][0]) +
               a[0][2] * (a[1][0] * a[2][1] - a[1][1] * a[2][0]);
    };
    std::array<double, 3> step{};
    for (size_t column = 0; column < 3; ++column) {
        auto replaced = m;
        for (size_t row = 0; row < 3; ++row) replaced[row][column] = row == cone ? amount : 0;
        step[column] = det(replaced) / det(m);
    }
    return step;
}

TEST(ColorVisionTest, ColoursOnlyTheMissingConeTellsApartLookAlike) {
    struct Case {
        Dichromacy deficiency;
        size_t cone;
        double alike; // CIEDE2000 at most
    };
    // Machado's tritanopia rests on other cone data than Smith and Pokorny's: it agrees less.
    for (const Case c : {Case{Dichromacy::Protanopia, 0, 2}, Case{Dichromacy::Deuteranopia, 1, 2},
                         Case{Dichromacy::Tritanopia, 2, 4}}) {
        SCOPED_TRACE(std::string(::test::NameOf(c.deficiency)));
        // A dark grey and the same grey with the missing cone's signal raised and lowered by
        // a sixth of that grey's.
        constexpr double kGrey = 0.2; // linear
        const double signal = kGrey * (kConesOfRgb[c.cone][0] + kConesOfRgb[c.cone][1] + kConesOfRgb[c.cone][2]);
        const std::array<double, 3> step = StepForCone(c.cone, signal / 6);
        auto shifted = [&](double sign) {
            std::array<float, 3> channel{};
            for (size_t i = 0; i < 3; ++i) {
                const double linear = kGrey + sign * step[i];
                EXPECT_GE(linear, 0);
                EXPECT_LE(linear, 1);
                channel[i] = static_cast<float>(::test::ToEncoded(linear));
            }
            return engine::Color(channel[0], channel[1], channel[2]);
        };
        const engine::Color up = shifted(1), down = shifted(-1);
        EXPECT_GT(DeltaE2000(up, down), 10) << "typical eyes tell them apart";
        EXPECT_LT(DeltaE2000(Simulate(up, c.deficiency), Simulate(down, c.deficiency)), c.alike);
    }
}

// The smallest CIEDE2000 differences between any two lanes, between any lane and either of the
// opponent's reds, and between any lane and its dark body, as seen with `deficiency` (none:
// typical eyes).
struct Separation {
    double lanes = 1e9;
    double red = 1e9;
    double body = 1e9;
    std::string closestToRed;
};

Separation Measure(const LanePalette& palette, std::optional<Dichromacy> deficiency) {
    auto seen = [&](engine::Color color) { return deficiency ? Simulate(color, *deficiency) : color; };
    Separation s;
    for (size_t i = 0; i < palette.lanes.size(); ++i) {
        const engine::Color lane = seen(palette.lanes[i]);
        for (size_t j = i + 1; j < palette.lanes.size(); ++j)
            s.lanes = std::min(s.lanes, DeltaE2000(lane, seen(palette.lanes[j])));
        for (engine::Color red : {LanePalette::OpponentOutline, LanePalette::OpponentGlow}) {
            const double d = DeltaE2000(lane, seen(red));
            if (d < s.red) {
                s.red = d;
                s.closestToRed = fmt::format("lane {}", i);
            }
        }
        s.body = std::min(s.body, DeltaE2000(lane, seen(LanePalette::OpponentBody)));
    }
    return s;
}

TEST(LanePaletteTest, EachColourBlindPaletteKeepsEveryLaneFarFromTheOpponentAsItsPlayersSeeIt) {
    struct Case {
        ColorBlindMode mode;
        Dichromacy deficiency;
        double lanesApart; // CIEDE2000 at least between any two lanes
    };
    // Every lane stays 40 from the opponent's reds, the arrows that kill. Red-green eyes keep
    // lightness and one axis of hue, blue to yellow, with the red mid-way on it: four lanes that
    // far from it and clear of the dark body are all bluish or pale, and reach about 20 from
    // each other (a search of the sRGB cube finds no better); their directions tell them apart.
    const Case cases[] = {
        {ColorBlindMode::RedGreen, Dichromacy::Protanopia, 20},
        {ColorBlindMode::RedGreen, Dichromacy::Deuteranopia, 20},
        {ColorBlindMode::BlueYellow, Dichromacy::Tritanopia, 33},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(::test::NameOf(c.deficiency)));
        const Separation s = Measure(LanePalette::For(c.mode), c.deficiency);
        EXPECT_GE(s.red, 40) << s.closestToRed;
        EXPECT_GE(s.body, 25) << "a player arrow's body never looks like the opponent's";
        EXPECT_GE(s.lanes, c.lanesApart);
        // What the palette is for: the lane colours everyone else sees fail these eyes.
        const Separation off = Measure(LanePalette::For(ColorBlindMode::Off), c.deficiency);
        EXPECT_LT(off.red, 40);
        EXPECT_LT(off.lanes, s.lanes);
    }
}

TEST(LanePaletteTest, EveryPaletteKeepsItsLanesApartAndOffTheRedForTypicalEyes) {
    for (ColorBlindMode mode : {ColorBlindMode::Off, ColorBlindMode::RedGreen, ColorBlindMode::BlueYellow}) {
        SCOPED_TRACE(static_cast<int>(mode));
        const Separation s = Measure(LanePalette::For(mode), std::nullopt);
        EXPECT_GE(s.lanes, 30);
        EXPECT_GE(s.red, 40) << s.closestToRed;
        EXPECT_GE(s.body, 30);
    }
}

TEST(LanePaletteTest, TheOpponentsRedsAreTheOnesItsArtIsDrawnIn) {
    auto hex = [](engine::Color c) {
        auto byte = [](float channel) { return static_cast<int>(std::lround(channel * 255)); };
        return fmt::format("#{:02x}{:02x}{:02x}", byte(c.r), byte(c.g), byte(c.b));
    };
    struct Case {
        const char* art;
        engine::Color red;
    };
    for (const Case& c : {Case{"Art/arrow-outline-opponent.svg", LanePalette::OpponentOutline},
                          Case{"Art/glow-opponent.svg", LanePalette::OpponentGlow}}) {
        const std::optional<std::string> svg = engine::Resources::LoadText(c.art);
        ASSERT_TRUE(svg) << c.art;
        EXPECT_NE(svg->find(hex(c.red)), std::string::npos) << c.art << " is no longer drawn in " << hex(c.red);
    }
}

} // namespace
} // namespace game
