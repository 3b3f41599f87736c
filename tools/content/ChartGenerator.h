#pragma once
// Makes the chart of a song from its timing, style and seed: one section per bar, bars with
// notes owned alternately by the player and the opponent (a run of two now and then, a rest
// bar now and then), notes on the (swung) eighth-note grid. The player's bars of an eight-bar
// phrase repeat one motif, its rhythm and line, with small variations. It keeps a plan of
// where the hero stands so that every note obeys PlayRules: player notes follow lines a
// finger can trace; every opponent bar leaves a lane free that moves within the bar, after a
// fair reaction time, so the hero has to follow it; every opponent note leaves a neighbouring
// lane to step onto; opponent notes that would still box in a hero who missed one player
// note are dropped. Deterministic: the same input gives the same chart.

#include "tools/content/Chart.h"
#include "tools/content/SeededRandom.h"
#include "tools/content/SongTiming.h"
#include "tools/content/Style.h"

#include <cstdint>
#include <vector>

namespace content {

class ChartGenerator {
public:
    ChartGenerator(const SongTiming& timing, const Style& style, std::uint64_t seed);

    Chart Generate();

    // Average chart density of the style at this tempo, notes per second.
    static double NotesPerSecond(const Style& style, double bpm);

private:
    enum class BarKind { Empty, Rest, Player, Opponent };

    struct OpponentNote {
        double seconds;
        int lane;
    };

    std::vector<BarKind> PlanBars();
    unsigned PickRhythm();
    unsigned PlayerRhythm(int bar);
    void FillPlayerBar(int bar, unsigned rhythm, ChartSection& section);
    // The lane the phrase's motif goes to for its `note`-th note, or -1 for a fresh pick.
    int MotifLane(double seconds, size_t note);
    void FillOpponentBar(int bar, unsigned rhythm, ChartSection& section);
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
    const Style& style_;
    SeededRandom random_;

    // The hero plan: the lane the hero stands on and from when it may leave it.
    int heroLane_ = 1;
    double heroFreeAt_ = 0.0;
    int playerDirection_ = 1;
    int playerRepeats_ = 0;
    double lastPlayerTime_ = -1e9;

    // The player's motif of the current eight-bar phrase: its rhythm and its lane steps.
    int motifPhrase_ = -1;
    unsigned motifRhythm_ = 0;
    std::vector<int> motifSteps_;
    bool recordingMotif_ = false;

    int safeLane_ = 1;
    // The lane the free lane last moved away from, and until when it stays free.
    int movedFromLane_ = -1;
    double movedFromFreeUntil_ = -1e9;
    double lastOpponentTime_ = -1e9;
    int lastOpponentLane_ = -1;
    std::vector<OpponentNote> opponentNotes_;
};

} // namespace content
