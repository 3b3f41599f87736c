#include "game/gameplay/NoteTimeline.h"

#include "engine/core/Assert.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace game {
namespace {

// Truncation toward zero into int32. The range test is done in double, where every float
// and both int32 bounds are exact; converting an out-of-range float to int is undefined,
// so such values (and NaN, which fails both comparisons) get INT32_MIN instead, the value
// the x86 conversion instruction yields for them.
int32_t TruncateType(float value) {
    double v = value;
    constexpr double kLowerExclusive = static_cast<double>(std::numeric_limits<int32_t>::min()) - 1.0;
    constexpr double kUpperExclusive = static_cast<double>(std::numeric_limits<int32_t>::max()) + 1.0;
    if (v > kLowerExclusive && v < kUpperExclusive) return static_cast<int32_t>(v);
    return std::numeric_limits<int32_t>::min();
}

size_t CountNotes(const RootJsonItem& chart) {
    size_t count = 0;
    for (const NoteSong& section : chart.song.notes) count += section.sectionNotes.size();
    return count;
}

} // namespace

std::vector<NoteData> NoteTimeline::Build(const RootJsonItem& chart) {
    std::vector<NoteData> notes;
    notes.reserve(CountNotes(chart));
    for (const NoteSong& section : chart.song.notes) {
        for (const std::vector<float>& entry : section.sectionNotes) {
            BR_ASSERT(entry.size() >= 3, "a chart note entry needs time, type and press time");
            notes.push_back({entry[0] / 1000.0f, TruncateType(entry[1]), entry[2], section.mustHitSection});
        }
    }
    std::stable_sort(notes.begin(), notes.end(), [](const NoteData& a, const NoteData& b) { return a.time < b.time; });
    return notes;
}

void NoteTimeline::ReverseEnemyHit(std::vector<NoteData>& notes, float percent) {
    const float count = static_cast<float>(notes.size());
    for (size_t i = 0; i < notes.size(); ++i)
        if (static_cast<float>(i + 1) / count < percent) notes[i].mustHit = true;
}

} // namespace game
