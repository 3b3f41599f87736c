/*
 * Checks the easing curves as plain functions of progress, then the list and names that go with
 * them. A table pins values inside the curves within a small tolerance, while the ends are
 * compared exactly, because a tween must land on its target and not merely near it.
 */
#include "engine/tween/Ease.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace engine {
namespace {

struct EaseCase {
    Ease ease;
    float t;
    // May lie outside 0 to 1, as the Back curves do.
    float expected;
};

// Values of the standard curves, worked out by hand from their definitions.
const EaseCase kShapes[] = {
    {Ease::Linear, 0.25f, 0.25f},          {Ease::InQuad, 0.5f, 0.25f},
    {Ease::OutQuad, 0.5f, 0.75f},          {Ease::InOutQuad, 0.25f, 0.125f},
    {Ease::InOutQuad, 0.75f, 0.875f},      {Ease::InCubic, 0.5f, 0.125f},
    {Ease::OutCubic, 0.5f, 0.875f},        {Ease::InOutCubic, 0.25f, 0.0625f},
    {Ease::InSine, 0.5f, 0.2928932f},      {Ease::OutSine, 0.5f, 0.7071068f},
    {Ease::InOutSine, 0.25f, 0.1464466f},  {Ease::InQuart, 0.5f, 0.0625f},
    {Ease::InExpo, 0.5f, 0.03125f},        {Ease::OutExpo, 0.5f, 0.96875f},
    {Ease::InBack, 0.5f, -0.0876975f}, // dips below the start
    {Ease::OutBack, 0.5f, 1.0876975f}, // overshoots the end
    {Ease::InOutBack, 0.25f, -0.0996818f}, {Ease::OutBounce, 0.5f, 0.765625f},
    {Ease::OutBounce, 0.9f, 0.988125f},    {Ease::InBounce, 0.5f, 0.234375f},
    {Ease::Default, 0.5f, 0.75f}, // the library default is out-quadratic
};

TEST(Ease, CurvesHaveTheirShapes) {
    for (const EaseCase& c : kShapes)
        EXPECT_NEAR(EvaluateEase(c.ease, c.t), c.expected, 1e-5f) << EaseName(c.ease) << " at " << c.t;
}

// Progress outside 0 to 1 is clamped to the ends. The exact ends matter for a curve like InExpo,
// whose formula 2^(10(t - 1)) gives about 0.001 at 0, not 0.
TEST(Ease, EveryCurveStartsAndEndsExactly) {
    for (Ease ease : AllEases()) {
        EXPECT_EQ(EvaluateEase(ease, 0), 0.0f) << EaseName(ease);
        EXPECT_EQ(EvaluateEase(ease, 1), 1.0f) << EaseName(ease);
        EXPECT_EQ(EvaluateEase(ease, -0.5f), 0.0f) << EaseName(ease);
        EXPECT_EQ(EvaluateEase(ease, 1.5f), 1.0f) << EaseName(ease);
    }
}

TEST(Ease, ListHoldsEveryCurveOnceAndNamesRoundTrip) {
    auto all = AllEases();
    EXPECT_EQ(all.size(), kEaseCount);
    // Default evaluates as a curve but is an alias, so the list leaves it out.
    EXPECT_EQ(std::count(all.begin(), all.end(), Ease::Default), 0);
    for (Ease ease : all) {
        EXPECT_EQ(std::count(all.begin(), all.end(), ease), 1);
        EXPECT_EQ(ParseEase(EaseName(ease)), ease);
    }
    EXPECT_EQ(ParseEase("OutBack"), Ease::OutBack);
    EXPECT_EQ(ParseEase("Wobble"), std::nullopt);
}

} // namespace
} // namespace engine
