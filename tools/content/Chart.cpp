/*
 * Converts a chart between its sections and the JSON text format, and flattens it into one
 * timeline. Reading checks the structure from the root down and stops at the first mismatch with a
 * message, so a caller gets a whole chart or none. The timeline drops the section borders, so each
 * note carries its section's owner with it; the tutorial rule then works on that sorted list.
 */
#include "tools/content/Chart.h"

#include <algorithm>

namespace content {

nlohmann::json Chart::ToJson() const {
    nlohmann::json notes = nlohmann::json::array();
    for (const ChartSection& section : sections) {
        nlohmann::json entries = nlohmann::json::array();
        for (const ChartNote& note : section.notes) entries.push_back({note.timeMs, note.lane, 0});
        notes.push_back({{"sectionNotes", std::move(entries)},
                         {"mustHitSection", section.mustHitSection},
                         {"lengthInStep", section.lengthInStep}});
    }
    return {{"song", {{"notes", std::move(notes)}}}};
}

std::optional<Chart> Chart::FromJson(const nlohmann::json& root, std::string& error) {
    // The order matters: a key is looked up only after the value is known to be an object that
    // contains it.
    if (!root.is_object() || !root.contains("song") || !root["song"].is_object()) {
        error = "no song object";
        return std::nullopt;
    }
    const nlohmann::json& song = root["song"];
    if (!song.contains("notes") || !song["notes"].is_array()) {
        error = "song has no notes array";
        return std::nullopt;
    }
    Chart chart;
    for (const nlohmann::json& section : song["notes"]) {
        // The count of sections parsed so far is this one's zero-based index, used in the error
        // messages.
        size_t index = chart.sections.size();
        if (!section.is_object() || !section.contains("sectionNotes") || !section["sectionNotes"].is_array()) {
            error = "section " + std::to_string(index) + " has no sectionNotes array";
            return std::nullopt;
        }
        ChartSection parsed;
        parsed.mustHitSection = section.value("mustHitSection", false);
        parsed.lengthInStep = section.value("lengthInStep", 0);
        for (const nlohmann::json& entry : section["sectionNotes"]) {
            if (!entry.is_array() || entry.size() < 3 ||
                !std::all_of(entry.begin(), entry.end(), [](const nlohmann::json& v) { return v.is_number(); })) {
                error = "section " + std::to_string(index) + " has a note that is not three numbers";
                return std::nullopt;
            }
            // Numbers are read as doubles and cut towards zero, so 1500.9 becomes 1500; the third
            // entry must be present but is dropped.
            parsed.notes.push_back(
                {static_cast<int>(entry[0].get<double>()), static_cast<int>(entry[1].get<double>())});
        }
        chart.sections.push_back(std::move(parsed));
    }
    return chart;
}

std::vector<TimelineNote> Chart::Timeline() const {
    std::vector<TimelineNote> timeline;
    for (const ChartSection& section : sections)
        for (const ChartNote& note : section.notes)
            timeline.push_back({note.timeMs / 1000.0, note.lane, section.mustHitSection});
    // A plain sort could swap notes that share a time, so the order would no longer be repeatable.
    std::stable_sort(timeline.begin(), timeline.end(),
                     [](const TimelineNote& a, const TimelineNote& b) { return a.seconds < b.seconds; });
    return timeline;
}

int Chart::NoteCount() const {
    int count = 0;
    for (const ChartSection& section : sections) count += static_cast<int>(section.notes.size());
    return count;
}

// `percent` is a fraction and the comparison is strict: with 8 notes and 0.5, the first three
// change (3/8) and the fourth (4/8) does not. The list must already be in time order; an empty one
// never reaches the division.
void Chart::ReverseEnemyHit(std::vector<TimelineNote>& timeline, float percent) {
    const float n = static_cast<float>(timeline.size());
    for (size_t i = 0; i < timeline.size(); ++i)
        if (static_cast<float>(i + 1) / n < percent) timeline[i].mustHit = true;
}

} // namespace content
