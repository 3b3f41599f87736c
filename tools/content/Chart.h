#pragma once
// A song chart in the game's chart format: sections of one bar, each owned by the player
// (mustHitSection true) or the opponent, holding notes [time in milliseconds from the start of
// the music, lane 0..3, press time 0]. Written to Resources/Json/<nameJson>-easy.json and read
// back by the generator's own checks; the game reads the same text through its chart loader.

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

namespace content {

struct ChartNote {
    int timeMs = 0; // arrival time at the hero's line, whole milliseconds of music time
    int lane = 0;   // 0..3: Left, Down, Up, Right
};

struct ChartSection {
    bool mustHitSection = false;  // true: player notes, false: opponent notes
    int lengthInStep = 16;        // sixteenth steps covered by the section (one bar)
    std::vector<ChartNote> notes; // ascending by time
};

// One note of the flattened timeline, as the level schedules it.
struct TimelineNote {
    double seconds = 0.0;
    int lane = 0;
    bool mustHit = false;
};

class Chart {
public:
    std::vector<ChartSection> sections;

    nlohmann::json ToJson() const;
    // Parses the chart format strictly (the keys this generator writes); on failure returns
    // none and says why in `error`.
    static std::optional<Chart> FromJson(const nlohmann::json& root, std::string& error);

    // Every note in time order; notes with equal times keep chart order (section, then entry).
    std::vector<TimelineNote> Timeline() const;
    int NoteCount() const;

    // The game's first-run tutorial rule: the earliest notes, those with (i + 1) / n below
    // `percent`, become player notes. Used to check the tutorial as a new player meets it.
    static void ReverseEnemyHit(std::vector<TimelineNote>& timeline, float percent);
};

} // namespace content
