/*
 * Sorts the notes of a chart into per-bar records once, in the constructor; the queries then only
 * filter, sum or scan what it stored. A bar takes its section from the song's form, so a density
 * is a sum over matching bars divided by their number. The longest rest walks the player times
 * instead, and the overall rate uses the first and last note, so both need the chart's timeline in
 * time order.
 */
#include "tools/content/ChartStats.h"

#include <algorithm>
#include <cmath>

namespace content {
namespace {

constexpr int kStepsPerBar = 16;

// Sections where a long wait for a player note is accepted: LongestPlayerRest holds its count at
// zero in them.
bool Quiet(SongForm::Section section) {
    return section == SongForm::Section::Intro || section == SongForm::Section::Breakdown ||
           section == SongForm::Section::Build || section == SongForm::Section::Outro;
}

} // namespace

ChartStats::ChartStats(const Chart& chart, const SongTiming& timing)
    : timing_(timing), form_(timing), bars_(static_cast<size_t>(timing.Bars())) {
    for (int bar = 0; bar < timing.Bars(); ++bar) {
        bars_[static_cast<size_t>(bar)].section = form_.SectionOf(bar);
        bars_[static_cast<size_t>(bar)].lastChorus = form_.InLastChorus(bar);
        bars_[static_cast<size_t>(bar)].inSection = bar - form_.SectionStart(bar);
    }
    const std::vector<TimelineNote> timeline = chart.Timeline();
    // The 1/32 added below is half a sixteenth: with bars of 2 s a note at 3.9995 s gives 1.99975
    // + 0.03125, so bar 2, where StepOf finds step 0. A note past the end is clamped into the last
    // bar.
    for (const TimelineNote& note : timeline) {
        // Chart times are whole milliseconds, a little either side of the grid: a note just
        // before a bar's start by rounding is that bar's downbeat.
        const int bar = std::clamp(static_cast<int>(std::floor(note.seconds / timing.BarSeconds() + 1.0 / 32.0)), 0,
                                   timing.Bars() - 1);
        Bar& figures = bars_[static_cast<size_t>(bar)];
        const int step = StepOf(bar, note.seconds);
        // Two notes on one step share a bit but both count as notes, so a bar can have more notes
        // than set bits.
        figures.rhythm |= 1u << step;
        ++figures.notes;
        ++notes_;
        if (step % 2 == 1) ++offEighth_;
        if (note.mustHit) {
            ++figures.playerNotes;
            playerTimes_.push_back(note.seconds);
        }
    }
    // Bars without notes stay out, or mask 0 could win as the most common rhythm.
    for (const Bar& bar : bars_)
        if (bar.notes > 0) ++rhythms_[bar.rhythm];
    if (!timeline.empty()) {
        firstNote_ = timeline.front().seconds;
        lastNote_ = timeline.back().seconds;
    }
}

// Compares with the time of each step, because swung steps are not evenly spaced and a plain
// division could pick the wrong one.
int ChartStats::StepOf(int bar, double seconds) const {
    int best = 0;
    for (int step = 1; step < kStepsPerBar; ++step)
        if (std::abs(timing_.StepTime(bar, step) - seconds) < std::abs(timing_.StepTime(bar, best) - seconds))
            best = step;
    return best;
}

double ChartStats::PlayerNotesPerBar(SongForm::Section section) const {
    int notes = 0, bars = 0;
    for (const Bar& bar : bars_) {
        if (bar.section != section) continue;
        notes += bar.playerNotes;
        ++bars;
    }
    return bars > 0 ? static_cast<double>(notes) / bars : 0.0;
}

double ChartStats::LastChorusPlayerNotesPerBar() const {
    int notes = 0, bars = 0;
    for (const Bar& bar : bars_) {
        if (!bar.lastChorus) continue;
        notes += bar.playerNotes;
        ++bars;
    }
    return bars > 0 ? static_cast<double>(notes) / bars : 0.0;
}

double ChartStats::PlayerNotesInBuildBar(int which) const {
    int notes = 0, bars = 0;
    for (const Bar& bar : bars_) {
        // inSection counts from the start of the phrase the build closes, not from the build
        // itself: with eight-bar phrases and two build bars, `which` 0 matches bar 6 and 1 matches
        // bar 7.
        if (bar.section != SongForm::Section::Build ||
            bar.inSection != SongForm::kBarsPerPhrase - SongForm::kBuildBars + which)
            continue;
        notes += bar.playerNotes;
        ++bars;
    }
    return bars > 0 ? static_cast<double>(notes) / bars : 0.0;
}

bool ChartStats::HasBuild() const {
    return std::any_of(bars_.begin(), bars_.end(),
                       [](const Bar& bar) { return bar.section == SongForm::Section::Build; });
}

ChartStats::NoteBars ChartStats::NotesInNoteBars(SongForm::Section section) const {
    NoteBars out;
    for (const Bar& bar : bars_) {
        if (bar.section != section || bar.notes == 0) continue;
        out.notes += bar.notes;
        ++out.bars;
    }
    return out;
}

unsigned ChartStats::MostCommonRhythm() const {
    unsigned best = 0;
    int count = 0;
    for (const auto& [rhythm, bars] : rhythms_) {
        // The map runs in ascending mask order, so passing over equal counts keeps the lowest mask
        // of a tie.
        if (bars <= count) continue;
        best = rhythm;
        count = bars;
    }
    return best;
}

double ChartStats::LongestPlayerRest() const {
    // Walk the music in small steps, counting how long it has been since the last player note
    // while the song is in a section where the player is expected to play.
    constexpr double kStep = 0.01;
    // A quiet section resets the count, so the wait for the first note after an intro is measured
    // from the end of the intro. The result is exact to about one step.
    double longest = 0.0, rest = 0.0;
    size_t next = 0;
    for (double t = 0.0; t < timing_.MusicSeconds(); t += kStep) {
        const int bar = std::min(static_cast<int>(t / timing_.BarSeconds()), timing_.Bars() - 1);
        while (next < playerTimes_.size() && playerTimes_[next] <= t) {
            ++next;
            rest = 0.0;
        }
        if (Quiet(bars_[static_cast<size_t>(bar)].section)) {
            rest = 0.0;
            continue;
        }
        rest += kStep;
        longest = std::max(longest, rest);
    }
    return longest;
}

double ChartStats::PlayerNotesPerSecond() const {
    const double seconds = lastNote_ - firstNote_;
    return seconds > 0.0 ? static_cast<double>(playerTimes_.size()) / seconds : 0.0;
}

// Only masks found in both add to the dot product: {A:3, B:4} against {A:3} gives 9 / sqrt(25 * 9)
// = 0.6. Song length cancels out, and an empty histogram gives 0.
double ChartStats::Cosine(const Histogram& a, const Histogram& b) {
    double dot = 0.0, normA = 0.0, normB = 0.0;
    for (const auto& [rhythm, count] : a) {
        normA += static_cast<double>(count) * count;
        if (auto other = b.find(rhythm); other != b.end()) dot += static_cast<double>(count) * other->second;
    }
    for (const auto& [rhythm, count] : b) normB += static_cast<double>(count) * count;
    return normA > 0.0 && normB > 0.0 ? dot / std::sqrt(normA * normB) : 0.0;
}

std::string ChartStats::RhythmText(unsigned mask) {
    std::string text(kStepsPerBar, '.');
    for (int step = 0; step < kStepsPerBar; ++step)
        if (mask & (1u << step)) text[static_cast<size_t>(step)] = 'x';
    return text;
}

} // namespace content
