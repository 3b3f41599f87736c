#pragma once
// Verifies a chart's note timeline against PlayRules: the opponent lane windows, the player's
// lines, the first and last note, and — the rules that matter — that a hero steering at the
// modelled speed can survive every opponent arrow, can also strike every player arrow while
// doing so, can recover after missing any one player arrow, and is never caught by arrows it
// could not yet see on Normal. The generator runs it on every chart it writes and fails the
// build on a problem; the tests run it on every song.

#include "tools/content/Chart.h"

#include <optional>
#include <string>
#include <vector>

namespace content {

class PlayabilityCheck {
public:
    enum class Goal {
        Survive,   // touch no opponent arrow
        StrikeAll, // touch no opponent arrow and strike every player arrow
    };

    // Every broken rule, each as "<seconds> s: <what>"; empty when the chart is playable.
    // `musicSeconds` is the length of the music the chart is played to.
    static std::vector<std::string> Check(const std::vector<TimelineNote>& timeline, double musicSeconds);

    // The first music time (seconds) at which no hero position is left that meets the goal,
    // searched over every path the hero can steer from the centre of the road; none when the
    // goal can be met for the whole chart.
    static std::optional<double> FirstTrap(const std::vector<TimelineNote>& timeline, Goal goal);

    // The time of the first player arrow that a hero may miss and then find no way past the
    // opponent arrows that follow: a hero that struck every player arrow so far, standing
    // anywhere it can be at that arrow's time except where it would strike it, must be able
    // to steer clear of every later opponent arrow. None when every single miss is recoverable.
    static std::optional<double> FirstUnrecoverableMiss(const std::vector<TimelineNote>& timeline);

    // The first music time at which a hero that sees the arrows `foresightSeconds` ahead, and
    // stands where the arrows it has seen leave it a way through, can be caught by arrows that
    // come into sight later: to survive there, a player must have known the song. None when
    // such a player is never caught.
    static std::optional<double> FirstForesightTrap(const std::vector<TimelineNote>& timeline, double foresightSeconds);

    // Opponent arrows that leave no neighbouring lane to step onto (PlayRules::kEscapeSeconds):
    // only a player who saw them coming early enough is clear of them. The generator writes
    // them only in Hard figures.
    static int ArrowsWithoutEscape(const std::vector<TimelineNote>& timeline);
};

} // namespace content
