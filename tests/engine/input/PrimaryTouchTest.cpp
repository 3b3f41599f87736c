// Several fingers on the screen: only the first one down steers, until it lifts.
#include "engine/input/PrimaryTouch.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace engine {
namespace {

using Phase = PrimaryTouch::Phase;

struct FingerEvent {
    Phase phase;
    int64_t finger;
    std::optional<Phase> expected;
};

TEST(PrimaryTouchTest, OnlyTheDrivingFingerMovesAndLiftsThePointer) {
    const std::vector<FingerEvent> events = {
        {Phase::Down, 7, Phase::Down},  // the first finger drives
        {Phase::Down, 8, std::nullopt}, // a second one touches: ignored
        {Phase::Move, 8, std::nullopt}, {Phase::Move, 7, Phase::Move},
        {Phase::Up, 8, std::nullopt}, // the second lifts: the pointer stays down
        {Phase::Move, 7, Phase::Move},  {Phase::Up, 7, Phase::Up},
        {Phase::Move, 7, std::nullopt}, // a lifted finger moves nothing
        {Phase::Down, 9, Phase::Down},  // the next finger down takes over
        {Phase::Up, 9, Phase::Up},
    };
    PrimaryTouch touch;
    for (size_t i = 0; i < events.size(); ++i)
        EXPECT_EQ(touch.Filter(events[i].phase, events[i].finger), events[i].expected) << "event " << i;
}

TEST(PrimaryTouchTest, AFingerStillDownWhenTheDriverLiftsDoesNotTakeOver) {
    PrimaryTouch touch;
    touch.Filter(Phase::Down, 1);
    touch.Filter(Phase::Down, 2);
    touch.Filter(Phase::Up, 1);
    EXPECT_EQ(touch.Filter(Phase::Move, 2), std::nullopt);
    EXPECT_EQ(touch.Filter(Phase::Up, 2), std::nullopt);
    EXPECT_EQ(touch.Filter(Phase::Down, 3), Phase::Down);
}

} // namespace
} // namespace engine
