#pragma once
// Makes the chart of a song from its timing, style and seed: one section per bar, bars with
// notes owned alternately by the player and the opponent (a run of two now and then, a rest
// bar now and then), notes on the eighth-note grid. It keeps a plan of where the hero stands
// so that every note obeys PlayRules: player notes follow lines a finger can trace, and every
// opponent section leaves the hero's lane free. Deterministic: the same input gives the same
// chart.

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
    void FillPlayerBar(int bar, unsigned rhythm, ChartSection& section);
    void FillOpponentBar(int bar, unsigned rhythm, bool followsOpponent, ChartSection& section);
    void BeginOpponentSection(bool followsOpponent);
    int PickPlayerLane(double seconds);
    // A lane for an opponent note at `seconds`, or -1 when every lane would break a rule.
    int PickOpponentLane(double seconds, int avoid);
    bool OpponentLaneAllowed(double seconds, int lane) const;
    void AddNote(ChartSection& section, double seconds, int lane);

    SongTiming timing_;
    const Style& style_;
    SeededRandom random_;

    // The hero plan: the lane the hero stands on and from when it may leave it.
    int heroLane_ = 1;
    double heroFreeAt_ = 0.0;
    int playerDirection_ = 1;
    int playerRepeats_ = 0;
    double lastPlayerTime_ = -1e9;

    int safeLane_ = 1;
    double opponentBlockedUntil_ = -1e9;
    double lastOpponentTime_ = -1e9;
    int lastOpponentLane_ = -1;
    std::vector<OpponentNote> opponentNotes_;
};

} // namespace content
