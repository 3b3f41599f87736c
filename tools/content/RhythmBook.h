#pragma once
// The rhythms of one song's chart, drawn from its music (SongGroove), so that what the player
// plays is what the band plays. The song's figure — the rhythm its player bars come back to —
// is built on the steps where the music puts its weight: the downbeat, the bass line's notes,
// the kick, the back beat. Songs above kSixteenthBpm may use the sixteenths their groove plays
// (a run of two on one lane, a syncopated push), as long as they are at least
// PlayRules::kMinPlayerSpacingSeconds apart. Each use of the figure has its own density:
// choruses play it, verses state its strongest notes and its push, a breakdown keeps only two
// notes, a build rises into the drop (the last chorus plays it in more bars, see
// ChartGenerator). The opponent answers
// on the back beat and the steps the figure leaves open. Rhythms are 16-bit masks of a bar's
// sixteenth steps (bit i = step i) on the song's swung grid. A song may pin its figure in its
// source (SongSource::figure), where two songs would otherwise come to the same one.

#include "tools/content/SeededRandom.h"
#include "tools/content/SongGroove.h"
#include "tools/content/SongTiming.h"
#include "tools/content/Style.h"

#include <array>
#include <cstdint>
#include <string>

namespace content {

class RhythmBook {
public:
    enum class Use { Verse, Chorus, Peak, Breakdown, BuildLow, BuildHigh };
    static constexpr double kSixteenthBpm = 116.0;

    // `notesPerBar`: the style's density at this tempo, notes per bar; `pinnedFigure`: the
    // song's own figure, or 0 to draw it from the music.
    RhythmBook(const SongGroove& groove, const SongTiming& timing, double notesPerBar, std::uint64_t seed,
               unsigned pinnedFigure = 0);

    // A figure written as 16 letters, 'x' a note and '.' none, starting with a note on the
    // downbeat; 0 for anything else.
    static unsigned ParseFigure(const std::string& text);

    unsigned Player(Use use) const;
    unsigned Opponent(Use use) const;
    // The rhythm with one onset of its own: a step the music holds added, a weak note left
    // out, or a note moved by an eighth; the downbeat stays.
    unsigned Vary(unsigned rhythm, bool player, SeededRandom& random) const;
    bool Sixteenths() const { return sixteenths_; }

private:
    using Weights = std::array<double, 16>;
    // The strongest steps of `weights` until `count` notes, starting from `start`, keeping
    // owners' spacing; at most `oddSteps` sixteenths.
    unsigned Pick(unsigned start, const Weights& weights, int count, bool player, int oddSteps) const;
    bool Fits(unsigned rhythm, int step, bool player) const;
    // The `count` notes of `rhythm` that weigh most, the downbeat always among them and, with
    // `keepPush`, its strongest off-beat note.
    static unsigned Strongest(unsigned rhythm, const Weights& weights, int count, bool keepPush);
    // The figure with an off-beat of its music in it: a sixteenth where the tempo has them, an
    // off-beat eighth where it has none.
    unsigned Syncopated(unsigned figure) const;
    bool Allowed(int step, bool player) const;

    SongTiming timing_;
    bool sixteenths_ = false;
    unsigned musicSteps_ = 0; // steps where the verse's music has an onset
    Weights playerWeights_{}, opponentWeights_{};
    std::array<unsigned, 6> player_{}, opponent_{};
};

} // namespace content
