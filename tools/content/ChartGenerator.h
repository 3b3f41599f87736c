#pragma once
// Makes the chart of a song from its timing, style and seed: one section per bar, bars with
// notes owned by the player or the opponent as the song's form asks (SongForm): a verse
// alternates between them, a chorus gives the player most bars, a breakdown breathes with
// rests and sparse bars, a build hands the player a rising run into the drop. The rhythms come
// from the song's own music (RhythmBook): the player's bars of an eight-bar phrase repeat the
// section's figure with small variations, its line too. Outside intro and breakdown the
// player never waits longer than PlayRules::kMaxPlayerRestSeconds.
//
// It keeps a plan of where the hero stands so that every note obeys PlayRules: player notes
// follow lines a finger can trace; every opponent bar leaves a lane free that moves within the
// bar, after a fair reaction time, so the hero has to follow it; every opponent note leaves a
// neighbouring lane to step onto; opponent notes that would still box in a hero who missed one
// player note are dropped. The last chorus of a song from kHardFigureBpm on carries Hard
// figures: the player's line ends on an edge lane, the opponent closes the neighbouring lane
// (a gate) and then both (a pincer), so the hero must have left the edge before the gate — a
// player who sees the pincer only on Hard's foresight is caught, one who sees it on Normal's
// or knows the song is not. Deterministic: the same input gives the same chart.

#include "tools/content/Chart.h"
#include "tools/content/RhythmBook.h"
#include "tools/content/SeededRandom.h"
#include "tools/content/SongForm.h"
#include "tools/content/SongGroove.h"
#include "tools/content/SongTiming.h"
#include "tools/content/Style.h"

#include <cstdint>
#include <vector>

namespace content {

class ChartGenerator {
public:
    // `groove`: the song's music; `figure`: the song's pinned figure (RhythmBook::ParseFigure),
    // or 0 to draw it from the music.
    ChartGenerator(const SongTiming& timing, const Style& style, const SongGroove& groove, std::uint64_t seed,
                   unsigned figure = 0);
    // With the groove the seed picks.
    ChartGenerator(const SongTiming& timing, const Style& style, std::uint64_t seed)
        : ChartGenerator(timing, style, SongGroove::Choose(style, seed), seed) {}

    Chart Generate();

    // Average chart density of the style at this tempo, notes per second.
    static double NotesPerSecond(const Style& style, double bpm);

    static constexpr double kHardFigureBpm = 128.0;
    // The gate of a Hard figure comes this long after the player's last note on the edge
    // lane: room to strike that note and cross two lanes on Normal.
    static constexpr double kPincerLeadSeconds = 0.75;

private:
    enum class BarKind { Empty, Rest, Player, Opponent, Pincer };

    struct OpponentNote {
        double seconds;
        int lane;
    };

    std::vector<BarKind> PlanBars();
    // Whether a player bar must come at `bar` so the player is not kept waiting: none of the
    // bars since `lastPlayerBar` had player notes.
    bool PlayerDue(int bar, int lastPlayerBar) const;
    RhythmBook::Use UseOf(int bar) const;
    unsigned PlayerRhythm(int bar);
    unsigned OpponentRhythm(int bar);
    void FillPlayerBar(int bar, unsigned rhythm, ChartSection& section);
    // The lane the phrase's motif goes to for its `note`-th note, or -1 for a fresh pick.
    int MotifLane(double seconds, size_t note);
    void FillOpponentBar(int bar, unsigned rhythm, ChartSection& section);
    // A Hard figure after the player bar before it; false (nothing written) when that bar's
    // line cannot end on an edge lane.
    bool FillPincerBar(int bar, Chart& chart);
    void ShiftSafeLane(double seconds);
    double LastOpponentTime(int lane) const;
    int PickPlayerLane(double seconds);
    // A lane for an opponent note at `seconds`, or -1 when every lane would break a rule.
    int PickOpponentLane(double seconds, int avoid);
    bool OpponentLaneAllowed(double seconds, int lane) const;
    // Whether an opponent note on `lane` leaves a neighbour free to step onto, counting a
    // note on `alsoAtSeconds` (or -1) at the same time.
    bool HasEscape(double seconds, int lane, int alsoAtSeconds) const;
    void AddNote(ChartSection& section, double seconds, int lane);
    void MakeMissesRecoverable(Chart& chart);
    // Drops the earliest opponent note later than `seconds`; false when there is none.
    static bool RemoveOpponentNoteAfter(Chart& chart, double seconds);

    SongTiming timing_;
    SongForm form_;
    std::vector<BarKind> bars_; // the plan of Generate
    const Style& style_;
    SeededRandom random_;
    RhythmBook rhythms_;

    // The hero plan: the lane the hero stands on and from when it may leave it.
    int heroLane_ = 1;
    double heroFreeAt_ = 0.0;
    int playerDirection_ = 1;
    int playerRepeats_ = 0;
    double lastPlayerTime_ = -1e9;
    int lastPlayerLane_ = 1;

    // The player's motif of the current eight-bar phrase: its rhythm and its lane steps.
    int motifPhrase_ = -1;
    RhythmBook::Use motifUse_ = RhythmBook::Use::Verse;
    std::vector<int> motifSteps_;
    bool recordingMotif_ = false;

    int safeLane_ = 1;
    // The lane the free lane last moved away from, and until when it stays free.
    int movedFromLane_ = -1;
    double movedFromFreeUntil_ = -1e9;
    double lastOpponentTime_ = -1e9;
    int lastOpponentLane_ = -1;
    bool pushedThisBar_ = false; // an opponent note of this bar went to the lane the hero left
    std::vector<OpponentNote> opponentNotes_;
};

} // namespace content
