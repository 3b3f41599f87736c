// Finding a song by a typed name: display or asset name in any case, and the closest names
// for one that matches none.
#include "game/catalogue/SongFinder.h"

#include <gtest/gtest.h>

namespace game {
namespace {

SongRef MakeSong(const char* asset, const char* name) {
    Song song;
    song.SetName(asset);
    song.nameSong = name;
    return std::make_shared<const Song>(std::move(song));
}

// Four songs, one more than the longest list of suggestions spelled out below, so a list can leave
// one out.
SongFinder Catalogue() {
    return SongFinder({MakeSong("laser-lagoon", "Laser Lagoon"), MakeSong("paper-rockets", "Paper Rockets"),
                       MakeSong("lemon-drop-groove", "Lemon Drop Groove"),
                       MakeSong("sunny-sidewalk", "Sunny Sidewalk")});
}

TEST(SongFinderTest, NamesMatchInAnyCaseAndByAssetName) {
    const SongFinder songs = Catalogue();
    // The fourth spelling has spaces at both ends, which must not count, and the last is the asset
    // name with its hyphen.
    for (const char* typed : {"Laser Lagoon", "laser lagoon", "LASER LAGOON", "  laser Lagoon ", "laser-lagoon"}) {
        SongRef found = songs.Find(typed);
        ASSERT_NE(found, nullptr) << typed;
        EXPECT_EQ(found->nameSong, "Laser Lagoon") << typed;
    }
    EXPECT_EQ(songs.Find("Laser"), nullptr) << "a part of a name is no name";
    EXPECT_EQ(songs.Find(""), nullptr);
}

TEST(SongFinderTest, AnUnknownNameListsTheClosestFirst) {
    const SongFinder songs = Catalogue();
    EXPECT_EQ(songs.Closest("laser lagun", 2), (std::vector<std::string>{"Laser Lagoon", "Paper Rockets"}));
    EXPECT_EQ(songs.Closest("lemon drop", 1), (std::vector<std::string>{"Lemon Drop Groove"}));
    // Even a name close to nothing gets the full default number of suggestions, so distance does
    // not shorten the list.
    EXPECT_EQ(songs.Closest("x").size(), SongFinder::SuggestionCount);
    // The best match stands last in the catalogue and comes first here, so the list does not
    // follow the catalogue's order.
    EXPECT_EQ(
        songs.UnknownNameMessage("sunny sidewalks"),
        "no song named \"sunny sidewalks\"; the closest are \"Sunny Sidewalk\", \"Paper Rockets\", \"Laser Lagoon\"");
}

TEST(SongFinderTest, EditDistanceCountsSingleLetterEditsInAnyCase) {
    struct Case {
        const char* a;
        const char* b;
        size_t distance;
    };
    // From "lagun" to "lagoon" one letter changes (u to o) and one o is added, which makes 2.
    // Swapping neighbours is no single edit, so "ab" to "ba" costs 2 as well.
    const Case cases[] = {{"", "", 0},
                          {"abc", "", 3},
                          {"", "abc", 3},
                          {"kitten", "sitting", 3},
                          {"Lagoon", "lagoon", 0},
                          {"lagun", "lagoon", 2},
                          {"ab", "ba", 2}};
    for (const Case& c : cases) EXPECT_EQ(SongFinder::EditDistance(c.a, c.b), c.distance) << c.a << " / " << c.b;
}

} // namespace
} // namespace game
