#pragma once
// Verifies a chart's note timeline against PlayRules: the opponent lane windows, the player's
// lines, the first and last note, and — the rule that matters — that a hero steering at the
// modelled speed can survive every opponent arrow, and can also strike every player arrow
// while doing so, and recover after missing any one player arrow. The generator runs it on every chart it writes and fails the build on a
// problem; the tests run it on every song.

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
};

} // namespace content
