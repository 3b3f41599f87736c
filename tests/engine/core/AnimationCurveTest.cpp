/*
 * Checks curve values at, between and beyond the keys, for the linear and eased factories and for
 * keys given out of order.
 */
#include "engine/core/AnimationCurve.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(AnimationCurveTest, LinearAndEasedCurvesHitTheirKeysAndHoldOutside) {
    AnimationCurve line = AnimationCurve::Linear(0, 0, 1, 1);
    struct Case {
        float t, linear, eased;
    };
    AnimationCurve eased = AnimationCurve::EaseInOut(0, 0, 1, 1);
    // The eased column follows 3t² - 2t³: at 0.25 that is 0.1875 - 0.03125 = 0.15625.
    const Case cases[] = {{-1, 0, 0}, {0, 0, 0}, {0.25f, 0.25f, 0.15625f}, {0.5f, 0.5f, 0.5f}, {1, 1, 1}, {2, 1, 1}};
    for (const Case& c : cases) {
        EXPECT_NEAR(line.Evaluate(c.t), c.linear, 1e-6f) << c.t;
        EXPECT_NEAR(eased.Evaluate(c.t), c.eased, 1e-6f) << c.t;
    }
    // A curve without keys yields 0.
    EXPECT_EQ(AnimationCurve().Evaluate(0.5f), 0.0f);
}

TEST(AnimationCurveTest, KeysAreSortedAndSegmentsFollowTheirNeighbours) {
    AnimationCurve curve({{1, 10, 0, 0}, {0, 0, 0, 0}, {2, 0, 0, 0}});
    EXPECT_NEAR(curve.Evaluate(1), 10, 1e-6f);
    EXPECT_NEAR(curve.Evaluate(0.5f), 5, 1e-6f);
    EXPECT_NEAR(curve.Evaluate(1.5f), 5, 1e-6f);
}

} // namespace
} // namespace engine
