#include "engine/input/Input.h"

#include <gtest/gtest.h>

#include <vector>

namespace engine {
namespace {

TEST(InputTest, PadButtonsAreThisFramesPressesOnly) {
    Input input;
    input.QueuePadDown(PadButton::A);
    input.QueuePadDown(PadButton::Start);
    input.BeginFrame();
    EXPECT_TRUE(input.PadWentDown(PadButton::A));
    EXPECT_TRUE(input.PadWentDown(PadButton::Start));
    EXPECT_FALSE(input.PadWentDown(PadButton::B));
    input.BeginFrame();
    EXPECT_FALSE(input.PadWentDown(PadButton::A));
}

TEST(InputTest, TheStickKeepsItsPlaceAndCountsOnePushPerWayOut) {
    Input input;
    struct Frame {
        std::vector<Vector2> moves;
        StickPush pushed;
        bool atRest;
    };
    const Frame frames[] = {
        {{{0.1f, -0.1f}}, StickPush::None, true},       // inside the dead zone
        {{{0.5f, 0}}, StickPush::None, false},          // out of rest, not yet a push
        {{{0.9f, 0.2f}}, StickPush::Right, false},      // past the push line: one push
        {{}, StickPush::None, false},                   // held there: no more pushes
        {{{0.5f, 0}}, StickPush::None, false},          // halfway back is still out
        {{{0.2f, 0}}, StickPush::None, true},           // back in: the next push counts
        {{{0.1f, -0.95f}}, StickPush::Up, false},       // y runs down: up is negative
        {{{0, 0}, {-1.5f, 0}}, StickPush::Left, false}, // back and out within one frame; clamped
    };
    for (size_t i = 0; i < std::size(frames); ++i) {
        for (Vector2 move : frames[i].moves) input.QueueStick(move);
        input.BeginFrame();
        EXPECT_EQ(input.StickPushed(), frames[i].pushed) << "frame " << i;
        EXPECT_EQ(input.StickAtRest(), frames[i].atRest) << "frame " << i;
    }
    EXPECT_EQ(input.Stick(), (Vector2{-1, 0}));
}

TEST(InputTest, WithholdingHidesTheGamepadForTheFrame) {
    Input input;
    input.QueueStick({0, 1});
    input.QueuePadDown(PadButton::A);
    input.BeginFrame();
    input.Withhold();
    EXPECT_FALSE(input.PadWentDown(PadButton::A));
    EXPECT_TRUE(input.StickAtRest());
    EXPECT_EQ(input.StickPushed(), StickPush::None);
    input.BeginFrame();
    EXPECT_EQ(input.Stick(), (Vector2{0, 1})) << "the stick is where the pad left it once nothing covers the game";
}

} // namespace
} // namespace engine
