#pragma once
// The form of a generated song: which section each bar belongs to. The intro runs until the
// first bar with notes, the outro from the bar after the last one; between them the song goes
// in phrases of eight bars: verse, chorus, verse, chorus, breakdown (its last two bars build
// up into the drop) and chorus, again from the top in a long song, and a song ends on a chorus
// that a breakdown leads into (SongTiming::ClosesOnChorus; the last phrase may be longer or
// shorter than eight bars). The chart generator sets its density by it and the arranger its parts, so what is
// played and what is heard change together.

#include "tools/content/SongTiming.h"

#include <string_view>
#include <vector>

namespace content {

class SongForm {
public:
    enum class Section { Intro, Verse, Chorus, Breakdown, Build, Outro };
    static constexpr int kBarsPerPhrase = 8;
    // Bars at the end of a breakdown that build up into the next chorus.
    static constexpr int kBuildBars = 2;

    explicit SongForm(const SongTiming& timing);

    Section SectionOf(int bar) const;
    int Bars() const { return static_cast<int>(sections_.size()); }
    // The first bar of the section that `bar` stands in, and its bar number within it.
    int SectionStart(int bar) const;
    // Whether `bar` belongs to the song's last chorus (the peak).
    bool InLastChorus(int bar) const;

    static std::string_view Name(Section section);

private:
    std::vector<Section> sections_;
    std::vector<int> starts_; // first bar of each bar's section (a build's is its breakdown's)
    int lastChorusStart_ = -1;
};

} // namespace content
