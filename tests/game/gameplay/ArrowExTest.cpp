/*
 * Checks the angle ArrowEx::GetAngle gives each of the four lanes, and the 45 degrees it gives any
 * other number tried.
 */
#include "game/gameplay/ArrowEx.h"

#include <gtest/gtest.h>

namespace game {
namespace {

TEST(ArrowExTest, AngleOfEachDirectionAndOfValuesOutsideTheLanes) {
    struct Case {
        int32_t direction;
        float angle;
    };
    // The last entry is the lowest int32_t, written as a subtraction because 2147483648 doesn't
    // fit an int literal.
    const Case cases[] = {
        {0, 90.0f}, {1, 180.0f}, {2, 0.0f}, {3, -90.0f}, {4, 45.0f}, {-1, 45.0f}, {-2147483647 - 1, 45.0f}};
    for (const Case& c : cases)
        EXPECT_EQ(ArrowEx::GetAngle(static_cast<ArrowDirection>(c.direction)), c.angle) << "direction " << c.direction;
}

} // namespace
} // namespace game
