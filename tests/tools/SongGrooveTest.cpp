// A song's groove is its style's material, chosen and varied by its seed or by its own picks.
#include "tools/content/SongGroove.h"
#include "tools/content/SongFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <set>

namespace content {
namespace {

// Runs SongGroove::Choose on the shipped styles and checks three things: that seeds reach all the
// material, that the same seed and picks give the same result, and that the chorus drums fit
// together. Styles loads the songs folder on first use and keeps it in a static, so the style
// references the tests hold stay valid. A folder that fails to load aborts the run, since no test
// here could work without it.
const StyleBook& Styles() {
    static const std::optional<SongFolder> folder = SongFolder::Load(BEATROAD_SONGS_DIR);
    if (!folder) std::abort();
    return folder->Styles();
}

TEST(SongGroove, EveryStyleHasGroovesAndBassLinesToChooseFrom) {
    for (const auto& [name, style] : Styles().Styles()) {
        EXPECT_GE(style.grooves.size(), 3u) << name;
        EXPECT_GE(style.basslines.size(), 3u) << name;
        // Sets drop repeats, so after 40 seeds each size is the number of different choices seen.
        std::set<int> grooves, basslines, kits;
        for (std::uint64_t seed = 1; seed <= 40; ++seed) {
            const SongGroove groove = SongGroove::Choose(style, seed);
            grooves.insert(groove.grooveIndex);
            basslines.insert(groove.basslineIndex);
            kits.insert(groove.drumKit);
        }
        EXPECT_EQ(grooves.size(), style.grooves.size()) << name << ": seeds reach every groove";
        EXPECT_EQ(basslines.size(), style.basslines.size()) << name;
        // This set holds the kit values themselves, not indexes, so a style listing one kit twice
        // would fail here.
        EXPECT_EQ(kits.size(), style.drumKits.size()) << name;
    }
}

TEST(SongGroove, FollowsItsSeedAndTheSongsOwnPicks) {
    const Style& rock = *Styles().Find("rock");
    const SongGroove a = SongGroove::Choose(rock, 11);
    const SongGroove b = SongGroove::Choose(rock, 11);
    EXPECT_EQ(a.bassline, b.bassline);
    EXPECT_EQ(a.drumKit, b.drumKit);
    // The last two arguments pick the groove and the bass line by index; the seed still decides
    // the rest, so kit and bass program must equal those of the unpicked groove.
    const SongGroove picked = SongGroove::Choose(rock, 11, 2, 1);
    EXPECT_EQ(picked.grooveIndex, 2);
    EXPECT_EQ(picked.basslineIndex, 1);
    EXPECT_EQ(picked.drumKit, a.drumKit) << "a pick of its own changes nothing else";
    EXPECT_EQ(picked.bass.program, a.bass.program);
}

TEST(SongGroove, TheChorusAddsItsVoicesAndOpensTheHats) {
    const Style& pop = *Styles().Find("pop");
    const SongGroove groove = SongGroove::Choose(pop, 4, 0, 0);
    // Returns a pointer into the given vector, or null when no part has that key; it is valid only
    // while the groove lives.
    const auto find = [](const std::vector<DrumPart>& drums, int key) -> const DrumPart* {
        for (const DrumPart& part : drums)
            if (part.key == key) return &part;
        return nullptr;
    };
    ASSERT_FALSE(find(groove.drums, 46)) << "pop's first groove has no open hat";
    const DrumPart* open = find(groove.chorusDrums, 46);
    const DrumPart* closed = find(groove.chorusDrums, 42);
    // Stops the test here when either hat is missing, because the loop dereferences both.
    ASSERT_TRUE(open && closed);
    for (int step = 0; step < 16; ++step) {
        const bool ringing = open->pattern[static_cast<size_t>(step)] != '.';
        // Wherever the open hat sounds, the closed one must rest; steps without an open hat are
        // free. An open hit on step 14 needs a dot at 14 in the closed pattern.
        EXPECT_TRUE(!ringing || closed->pattern[static_cast<size_t>(step)] == '.') << step;
    }
    EXPECT_TRUE(find(groove.chorusDrums, 54)) << "the chorus's tambourine";
}

TEST(SongGroove, SongsOfAStyleSoundTheirOwn) {
    // Over a handful of seeds the drum kit, the groove, the bass line, the programs or the mix
    // differ from song to song.
    const Style& lounge = *Styles().Find("lounge");
    std::set<std::string> sounds;
    for (std::uint64_t seed = 1; seed <= 6; ++seed) {
        const SongGroove g = SongGroove::Choose(lounge, seed);
        // The joined text acts as a fingerprint: a difference in one field is enough to tell two
        // songs apart, and a single repeated fingerprint would leave five entries instead of six.
        sounds.insert(std::to_string(g.drumKit) + g.bassline + std::to_string(g.grooveIndex) +
                      std::to_string(g.bass.program) + std::to_string(g.player.program) +
                      std::to_string(g.bass.volume) + std::to_string(g.warmth));
    }
    EXPECT_EQ(sounds.size(), 6u);
}

} // namespace
} // namespace content
