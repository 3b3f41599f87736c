// A song's chart rhythms come from its music: the figure stands on the music's onsets, the
// sections use it at their own densities, and sixteenths come only where tempo and music have
// them.
#include "tools/content/RhythmBook.h"
#include "tools/content/PlayRules.h"
#include "tools/content/SongFolder.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdio>
#include <cstdlib>
#include <optional>

namespace content {
namespace {

using Use = RhythmBook::Use;

// Checks chart rhythms as 16-bit masks in which bit n is the bar's sixteenth step n, so bit
// operations can compare a figure with the music. Styles supplies the shipped styles,
// SongGroove::Choose makes a groove from one of them and a seed, and Book joins that groove with a
// swung timing into the RhythmBook under test. The tests then ask the book for the player's or
// opponent's mask for each use. The folder is loaded once and kept in a static, so references into
// it stay valid for the whole run.
const StyleBook& Styles() {
    static const std::optional<SongFolder> folder = SongFolder::Load(BEATROAD_SONGS_DIR);
    if (!folder) std::abort();
    return folder->Styles();
}

// A pinned value of 0 can stand for no pinned figure, because a real one has bit 0 set;
// ParseFigure returns the same 0 for text it refuses.
RhythmBook Book(const Style& style, const SongGroove& groove, double bpm, std::uint64_t seed, unsigned pinned = 0) {
    const SongTiming timing = SongTiming::ForSong(bpm, 90).Swung(style.swing, style.swingSixteenths);
    return RhythmBook(groove, timing, 2.0 * timing.BarSeconds(), seed, pinned);
}

// Clears from part the steps whole has and expects nothing left: 0x0041 lies within 0x0441, but
// 0x0004 does not. An empty part is a subset of anything.
bool Subset(unsigned part, unsigned whole) { return (part & ~whole) == 0; }

TEST(RhythmBook, TheFigureStandsOnTheMusic) {
    for (const auto& [name, style] : Styles().Styles()) {
        for (std::uint64_t seed = 1; seed <= 8; ++seed) {
            const SongGroove groove = SongGroove::Choose(style, seed);
            // Every step where the bass, the kick (key 36), the backbeat or the pulse plays.
            const unsigned music =
                groove.BassSteps() | groove.DrumSteps(36) | groove.BackbeatSteps() | groove.PulseSteps();
            const RhythmBook book = Book(style, groove, 96 + 6 * seed, seed);
            const unsigned figure = book.Player(Use::Chorus);
            EXPECT_TRUE(figure & 1u) << name << ": every figure starts on the downbeat";
            // An off-beat eighth the figure may take on its own (its push); every other note is
            // where the band plays.
            EXPECT_LE(std::popcount(figure & ~music & ~1u & ~0x4444u), 0) << name << " seed " << seed;
            // At least one note must fall off steps 0, 4, 8 and 12: 0x1111 fails, while 0x1141
            // passes through its step 6.
            EXPECT_TRUE(figure & 0xEEEEu & ~0x1111u) << name << ": a figure is more than beats";
        }
    }
}

TEST(RhythmBook, EachSectionUsesTheFigureAtItsDensity) {
    const Style& style = *Styles().Find("funk");
    const RhythmBook book = Book(style, SongGroove::Choose(style, 3), 110, 3);
    const unsigned figure = book.Player(Use::Chorus);
    EXPECT_TRUE(Subset(book.Player(Use::Verse), figure));
    EXPECT_LT(std::popcount(book.Player(Use::Verse)), std::popcount(figure));
    EXPECT_EQ(std::popcount(book.Player(Use::Breakdown)), 2);
    EXPECT_TRUE(Subset(book.Player(Use::Breakdown), figure));
    EXPECT_EQ(book.Player(Use::Peak), figure);
    EXPECT_GT(std::popcount(book.Player(Use::BuildHigh)), std::popcount(book.Player(Use::BuildLow)));
    EXPECT_LT(std::popcount(book.Opponent(Use::Breakdown)), std::popcount(book.Opponent(Use::Chorus)));
}

TEST(RhythmBook, SixteenthsOnlyWhereTempoAndMusicHaveThem) {
    const Style& chiptune = *Styles().Find("chiptune");
    SongGroove groove = SongGroove::Choose(chiptune, 5);
    // With hats on all sixteen steps the music offers sixteenths at every tempo, so only the tempo
    // can decide the cases below.
    for (DrumPart& part : groove.drums)
        if (part.key == 42) part.pattern = "xxxxxxxxxxxxxxxx"; // sixteenth hats
    struct Case {
        double bpm;
        bool sixteenths;
    };
    // A sixteenth lasts 15 / bpm seconds: about 0.101 s at 148 bpm but 0.099 s at 152, just under
    // the 0.1 s of 150 bpm. The two slow cases must do without sixteenths as well.
    for (Case c : {Case{100, false}, Case{112, false}, Case{132, true}, Case{148, true}, Case{152, false}}) {
        const RhythmBook book = Book(chiptune, groove, c.bpm, 5);
        EXPECT_EQ(book.Sixteenths(), c.sixteenths) << c.bpm << " bpm";
        unsigned all = 0;
        for (Use use : {Use::Verse, Use::Chorus, Use::Peak, Use::Breakdown, Use::BuildLow, Use::BuildHigh})
            all |= book.Player(use) | book.Opponent(use);
        // 0xAAAA holds the odd steps, which lie between the eighths; a single note there in any
        // use counts as sixteenths.
        EXPECT_EQ((all & 0xAAAAu) != 0, c.sixteenths) << c.bpm << " bpm";
        EXPECT_EQ((book.Opponent(Use::Chorus) & 0xAAAAu), 0u) << "the opponent stays on the eighths";
    }
}

TEST(RhythmBook, APinnedFigureIsTheSongs) {
    const Style& style = *Styles().Find("lounge");
    const unsigned pinned = RhythmBook::ParseFigure("x.....x...x...x.");
    ASSERT_EQ(pinned, 1u | 1u << 6 | 1u << 10 | 1u << 14);
    const RhythmBook book = Book(style, SongGroove::Choose(style, 1), 94, 1, pinned);
    EXPECT_EQ(book.Player(Use::Chorus), pinned);
    EXPECT_TRUE(Subset(book.Player(Use::Verse), pinned));
    // Refused in turn: empty text, no note on the downbeat, 15 steps, 17 steps, and a character
    // other than x or a dot.
    for (const char* bad : {"", ".x..............", "x...x...x...x..", "x...x...x...x...x", "x...o...x...x..."})
        EXPECT_EQ(RhythmBook::ParseFigure(bad), 0u) << "\"" << bad << "\"";
}

TEST(RhythmBook, AVariationChangesOneNoteAndKeepsTheDownbeat) {
    const Style& style = *Styles().Find("rock");
    const RhythmBook book = Book(style, SongGroove::Choose(style, 2), 134, 2);
    // One generator serves all the calls, so each continues its sequence and the loop sees many
    // variations rather than one repeated.
    SeededRandom random(9, "test");
    for (bool player : {true, false}) {
        const unsigned rhythm = player ? book.Player(Use::Chorus) : book.Opponent(Use::Chorus);
        for (int i = 0; i < 50; ++i) {
            const unsigned varied = book.Vary(rhythm, player, random);
            EXPECT_TRUE(varied & 1u);
            // The XOR marks each step that differs. Adding or dropping a note flips one bit;
            // moving one flips two and keeps the count, as 0x0441 to 0x0481 does with three notes
            // in each. No change passes too.
            const int changed = std::popcount(varied ^ rhythm);
            EXPECT_TRUE(changed <= 1 || (changed == 2 && std::popcount(varied) == std::popcount(rhythm)))
                << std::hex << rhythm << " -> " << varied;
        }
    }
}

} // namespace
} // namespace content
