/*
 * Checks a callable wrapper, a seeded random generator and a type-name helper. The wrapper tests
 * follow captures through copies and moves, and the random tests look at repeatable draws and at
 * the ends of the ranges.
 */
#include "engine/core/SmallFunction.h"
#include "engine/core/Random.h"
#include "engine/core/TypeName.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>

namespace engine {
namespace {

TEST(SmallFunctionTest, SmallAndLargeCapturesCallCopyAndMove) {
    int calls = 0;
    Action small = [&calls] { ++calls; };
    // A capture of 64 ints is far larger than the single reference held by the other lambda, so
    // both sizes are tested.
    std::array<int, 64> big{};
    big[63] = 5;
    SmallFunction<int()> large = [big] { return big[63]; };
    Action copy = small;
    Action moved = std::move(small);
    copy();
    moved();
    EXPECT_EQ(calls, 2);
    EXPECT_FALSE(small);
    SmallFunction<int()> largeCopy = large;
    EXPECT_EQ(largeCopy(), 5);
    EXPECT_EQ(large(), 5);
}

TEST(SmallFunctionTest, CapturedStateIsDestroyedOnce) {
    auto counter = std::make_shared<int>(0);
    {
        Action a = [counter] {};
        Action b = a;
        Action c = std::move(a);
        // The three owners are counter, b and c, because the move left a without its capture.
        EXPECT_EQ(counter.use_count(), 3);
    }
    EXPECT_EQ(counter.use_count(), 1);
}

TEST(RandomTest, SeededDrawsRepeatAndStayInRange) {
    Random::Seed(42);
    std::vector<int> first;
    for (int i = 0; i < 100; ++i) first.push_back(Random::Range(0, 7));
    Random::Seed(42);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(Random::Range(0, 7), first[static_cast<size_t>(i)]);
    for (int v : first) {
        EXPECT_GE(v, 0);
        EXPECT_LT(v, 7);
    }
    // The upper end of an integer range is left out, so (0, 1) gives only 0, while equal ends
    // return that value. The float range below may reach its upper end.
    EXPECT_EQ(Random::Range(3, 3), 3);
    EXPECT_EQ(Random::Range(0, 1), 0);
    for (int i = 0; i < 1000; ++i) {
        EXPECT_LE(Random::InsideUnitCircle().SqrMagnitude(), 1.0f);
        float f = Random::Range(0.15f, 1.0f);
        EXPECT_GE(f, 0.15f);
        EXPECT_LE(f, 1.0f);
    }
}

namespace inner {
struct SoundManager {};
} // namespace inner

TEST(TypeNameTest, DropsNamespaces) { EXPECT_EQ(TypeName<inner::SoundManager>(), "SoundManager"); }

} // namespace
} // namespace engine
