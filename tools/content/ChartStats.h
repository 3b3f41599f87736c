#pragma once
// Figures of one generated chart read against its song's form, for the content report and the
// chart rules: how dense each section is, which bar rhythms the chart uses, how long the
// player waits between notes. A bar's rhythm is the set of its sixteenth steps (on the song's
// swung grid) that hold a note of either owner, as a 16-bit mask (bit 0 = the downbeat).

#include "tools/content/Chart.h"
#include "tools/content/SongForm.h"
#include "tools/content/SongTiming.h"

#include <map>
#include <string>

namespace content {

class ChartStats {
public:
    using Histogram = std::map<unsigned, int>; // rhythm mask -> bars

    // `timing` is the song's grid as played (swung).
    ChartStats(const Chart& chart, const SongTiming& timing);

    // Player notes per bar over every bar of the sections of a kind (player, opponent and rest
    // bars alike); 0 when the song has none.
    double PlayerNotesPerBar(SongForm::Section section) const;
    // The same over the song's last chorus.
    double LastChorusPlayerNotesPerBar() const;
    // Player notes in the first (0) or second (1) bar of the builds, on average; 0 without builds.
    double PlayerNotesInBuildBar(int which) const;
    // Whether the song has a build (a breakdown that runs into a chorus).
    bool HasBuild() const;
    // Notes of both owners, and bars with notes, over the sections of a kind.
    struct NoteBars {
        int notes = 0;
        int bars = 0;
    };
    NoteBars NotesInNoteBars(SongForm::Section section) const;
    // Bars with notes, by rhythm.
    const Histogram& Rhythms() const { return rhythms_; }
    // The rhythm most bars have (the lowest mask of a tie); 0 for a chart without notes.
    unsigned MostCommonRhythm() const;
    // The longest stretch without a player note that lies outside the intro, the breakdowns
    // (with their builds) and the outro, seconds.
    double LongestPlayerRest() const;
    // Player notes per second between the first and the last note of the chart.
    double PlayerNotesPerSecond() const;
    int Notes() const { return notes_; }
    // Notes off the eighth-note grid (on an odd sixteenth).
    int OffEighthNotes() const { return offEighth_; }

    // Cosine similarity of two rhythm histograms, 0..1.
    static double Cosine(const Histogram& a, const Histogram& b);
    // A rhythm as 16 letters: 'x' a note, '.' none.
    static std::string RhythmText(unsigned mask);

private:
    struct Bar {
        SongForm::Section section = SongForm::Section::Intro;
        bool lastChorus = false;
        int inSection = 0; // bar number within its section
        int notes = 0;
        int playerNotes = 0;
        unsigned rhythm = 0;
    };
    // Nearest sixteenth step of a bar to a time, 0..15.
    int StepOf(int bar, double seconds) const;

    SongTiming timing_;
    SongForm form_;
    std::vector<Bar> bars_;
    std::vector<double> playerTimes_;
    Histogram rhythms_;
    int notes_ = 0;
    int offEighth_ = 0;
    double firstNote_ = 0.0, lastNote_ = 0.0;
};

} // namespace content
