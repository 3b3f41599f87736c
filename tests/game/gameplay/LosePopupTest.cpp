// The lose popup's line under its bar tells the share of the song played, as the bar fills it.
#include "game/gameplay/LosePopup.h"

#include "engine/platform/HeadlessHost.h"

#include <gtest/gtest.h>

namespace game {
namespace {

TEST(LosePopupTest, TheLineTellsTheShareOfTheSongPlayed) {
    engine::HeadlessHost host; // the texts come from the string table of its run
    struct Case {
        float played;
        const char* text;
    };
    const Case cases[] = {
        {0.0f, "0% of the song played"},    {0.62f, "62% of the song played"}, {0.005f, "1% of the song played"},
        {0.994f, "99% of the song played"}, {1.0f, "100% of the song played"}, {1.2f, "100% of the song played"},
    };
    for (const Case& c : cases) EXPECT_EQ(LosePopup::PlayedText(c.played), c.text) << c.played;
}

} // namespace
} // namespace game
