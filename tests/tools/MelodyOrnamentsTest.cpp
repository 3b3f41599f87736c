// Passing and neighbour tones between the chart's notes: where they go, which tone, and that
// a repeated motif repeats its ornaments until its phrase's ending.
#include "tools/content/MelodyOrnaments.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <optional>

namespace content {
namespace {

using Kind = MelodyOrnaments::Kind;
using Note = MelodyOrnaments::MelodyNote;

Style CMajor() {
    Style style;
    style.scale = {0, 2, 4, 5, 7, 9, 11};
    return style;
}

// One case: two notes of the player, given as sixteenth steps into bar 2 (the first bar with
// notes) and keys, and the ornaments expected between them as steps and keys.
struct Expected {
    int step;
    int key;
    Kind kind;
};

TEST(MelodyOrnamentsTest, OrnamentsFillWeakStepsByScaleSteps) {
    struct Case {
        const char* name;
        double bpm;
        double swing;
        std::vector<std::pair<int, int>> notes; // step, key; negative key: the opponent's note on C
        std::vector<Expected> ornaments;
    };
    const Case cases[] = {
        {"a third up a quarter apart: one passing tone on the offbeat",
         120,
         0.5,
         {{0, 60}, {4, 64}},
         {{2, 62, Kind::Passing}}},
        {"a third down an eighth apart: the sixteenth between", 120, 0.5, {{4, 64}, {6, 60}}, {{5, 62, Kind::Passing}}},
        {"a fourth: two passing tones leading into the next note",
         120,
         0.5,
         {{0, 67}, {4, 72}},
         {{2, 69, Kind::Passing}, {3, 71, Kind::Passing}}},
        {"a fourth an eighth apart has no room for two", 120, 0.5, {{0, 67}, {2, 72}}, {}},
        {"a half note apart: the tone leads in from the last offbeat eighth",
         120,
         0.5,
         {{0, 64}, {8, 67}},
         {{6, 65, Kind::Passing}}},
        {"a step or a fifth takes nothing", 120, 0.5, {{0, 60}, {4, 62}, {8, 69}}, {}},
        {"notes two bars apart are no line", 120, 0.5, {{0, 60}, {32, 64}}, {}},
        {"an opponent note between breaks the line", 120, 0.5, {{0, 60}, {2, -1}, {4, 64}}, {}},
        {"a chord of the player is no line", 120, 0.5, {{0, 60}, {0, 67}, {4, 64}}, {}},
        {"the swung sixteenth before a beat is too close to it at 180 bpm", 180, 0.75, {{2, 60}, {4, 64}}, {}},
    };
    const Style style = CMajor();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SongTiming timing = SongTiming::ForSong(c.bpm, 120).Swung(c.swing, false);
        const int first = timing.FirstNoteBar();
        std::vector<Note> melody;
        for (auto [step, key] : c.notes) melody.push_back({timing.StepTime(first, step), key < 0 ? 60 : key, key >= 0});
        // The same notes once more a bar later end the phrase; the first statement takes every
        // ornament it has room for.
        const MelodyOrnaments ornaments(timing, style, 0, 7, 1.0);
        std::vector<Note> twice = melody;
        for (auto [step, key] : c.notes)
            twice.push_back({timing.StepTime(first + 2, step), key < 0 ? 60 : key, key >= 0});
        std::vector<MelodyOrnaments::Ornament> found;
        for (const MelodyOrnaments::Ornament& ornament : ornaments.Between(twice))
            if (ornament.seconds < timing.BarStart(first + 1)) found.push_back(ornament);
        ASSERT_EQ(found.size(), c.ornaments.size());
        for (size_t i = 0; i < found.size(); ++i) {
            EXPECT_NEAR(found[i].seconds, timing.StepTime(first, c.ornaments[i].step), 1e-9) << i;
            EXPECT_EQ(found[i].key, c.ornaments[i].key) << i;
            EXPECT_EQ(found[i].kind, c.ornaments[i].kind) << i;
            EXPECT_TRUE(found[i].mustHit);
        }
    }
}

TEST(MelodyOrnamentsTest, ARepeatedNoteTakesAScaleNeighbour) {
    const Style style = CMajor();
    const SongTiming timing = SongTiming::ForSong(120, 120);
    const int first = timing.FirstNoteBar();
    std::optional<int> seen[2];
    for (std::uint64_t seed = 1; seed <= 16; ++seed) {
        const std::vector<Note> melody = {{timing.StepTime(first, 0), 64, true},
                                          {timing.StepTime(first, 4), 64, true},
                                          {timing.StepTime(first, 8), 60, true},
                                          {timing.StepTime(first, 12), 60, true}};
        std::vector<MelodyOrnaments::Ornament> found = MelodyOrnaments(timing, style, 0, seed, 1.0).Between(melody);
        ASSERT_FALSE(found.empty());
        EXPECT_EQ(found.front().kind, Kind::Neighbour);
        EXPECT_NEAR(found.front().seconds, timing.StepTime(first, 2), 1e-9);
        EXPECT_TRUE(found.front().key == 65 || found.front().key == 62) << found.front().key; // E: F above, D below
        seen[found.front().key == 65] = found.front().key;
    }
    EXPECT_TRUE(seen[0] && seen[1]) << "the seed picks the side";
}

TEST(MelodyOrnamentsTest, AMotifRepeatsItsOrnamentsAndItsPhraseEndsDifferently) {
    const Style style = CMajor();
    const SongTiming timing = SongTiming::ForSong(120, 120);
    const int first = timing.FirstNoteBar();
    // Root, third, third, fifth on the beats of every other bar, over two eight-bar phrases.
    std::vector<Note> melody;
    for (int bar = first; bar < first + 16; bar += 2)
        for (auto [step, key] : {std::pair{0, 60}, {4, 64}, {8, 64}, {12, 67}})
            melody.push_back({timing.StepTime(bar, step), key, true});
    for (double chance : {0.3, 0.7}) {
        SCOPED_TRACE(chance);
        // Each bar's ornaments as (seconds into the bar, key).
        std::map<int, std::vector<std::pair<double, int>>> perBar;
        for (const MelodyOrnaments::Ornament& ornament :
             MelodyOrnaments(timing, style, 0, 11, chance).Between(melody)) {
            const int bar = static_cast<int>(ornament.seconds / timing.BarSeconds());
            perBar[bar].push_back({std::round((ornament.seconds - timing.BarStart(bar)) * 1000.0), ornament.key});
        }
        for (int phrase = first; phrase < first + 16; phrase += 8) {
            EXPECT_EQ(perBar[phrase + 2], perBar[phrase]);
            EXPECT_EQ(perBar[phrase + 4], perBar[phrase]);
            EXPECT_NE(perBar[phrase + 6], perBar[phrase]) << "the phrase's last bar changes its ending";
            // Only the ending changes: what comes before the last gap (from the third beat) stays.
            std::vector<std::pair<double, int>> before, ending;
            for (auto ornament : perBar[phrase])
                if (ornament.first < 1000.0) before.push_back(ornament);
            for (auto ornament : perBar[phrase + 6])
                if (ornament.first < 1000.0) ending.push_back(ornament);
            EXPECT_EQ(ending, before);
        }
    }
}

} // namespace
} // namespace content
