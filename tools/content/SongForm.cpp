#include "tools/content/SongForm.h"

#include <algorithm>
#include <array>

namespace content {

SongForm::SongForm(const SongTiming& timing) : sections_(static_cast<size_t>(std::max(0, timing.Bars()))) {
    static constexpr std::array<Section, 6> kPlan = {Section::Verse,  Section::Chorus,    Section::Verse,
                                                     Section::Chorus, Section::Breakdown, Section::Chorus};
    for (int bar = 0; bar < Bars(); ++bar) {
        Section& section = sections_[static_cast<size_t>(bar)];
        if (bar < timing.FirstNoteBar()) {
            section = Section::Intro;
        } else if (bar >= timing.EndNoteBar()) {
            section = Section::Outro;
        } else {
            const int fromNotes = bar - timing.FirstNoteBar();
            section = kPlan[static_cast<size_t>(fromNotes / kBarsPerPhrase) % kPlan.size()];
            if (section == Section::Breakdown && fromNotes % kBarsPerPhrase >= kBarsPerPhrase - kBuildBars)
                section = Section::Build;
        }
    }
    for (int bar = Bars() - 1; bar >= 0; --bar) {
        if (SectionOf(bar) != Section::Chorus) continue;
        lastChorusStart_ = SectionStart(bar);
        break;
    }
}

SongForm::Section SongForm::SectionOf(int bar) const {
    if (sections_.empty()) return Section::Outro;
    return sections_[static_cast<size_t>(std::clamp(bar, 0, Bars() - 1))];
}

int SongForm::SectionStart(int bar) const {
    // A build belongs to its breakdown.
    auto same = [&](Section a, Section b) {
        auto base = [](Section s) { return s == Section::Build ? Section::Breakdown : s; };
        return base(a) == base(b);
    };
    int start = std::clamp(bar, 0, Bars() - 1);
    // Sections of one kind follow each other only across a phrase boundary (verse, verse never
    // happens in the plan), so a run of one kind is one section, at most a phrase long.
    while (start > 0 && same(SectionOf(start - 1), SectionOf(bar)) && bar - (start - 1) < kBarsPerPhrase) --start;
    return start;
}

bool SongForm::InLastChorus(int bar) const {
    return lastChorusStart_ >= 0 && bar >= lastChorusStart_ && SectionOf(bar) == Section::Chorus;
}

std::string_view SongForm::Name(Section section) {
    switch (section) {
    case Section::Intro: return "intro";
    case Section::Verse: return "verse";
    case Section::Chorus: return "chorus";
    case Section::Breakdown: return "breakdown";
    case Section::Build: return "build";
    case Section::Outro: return "outro";
    }
    return "?";
}

} // namespace content
