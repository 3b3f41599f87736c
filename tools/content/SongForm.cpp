#include "tools/content/SongForm.h"

#include <algorithm>
#include <array>

namespace content {

namespace {

using Section = SongForm::Section;

// The section of each phrase of a song with `phrases` phrases: verse, chorus, verse, chorus,
// breakdown, chorus, again from the top.
std::vector<Section> PlanOf(int phrases) {
    static constexpr std::array<Section, 6> kPlan = {Section::Verse,  Section::Chorus,    Section::Verse,
                                                     Section::Chorus, Section::Breakdown, Section::Chorus};
    std::vector<Section> plan(static_cast<size_t>(phrases));
    for (size_t phrase = 0; phrase < plan.size(); ++phrase) plan[phrase] = kPlan[phrase % kPlan.size()];
    return plan;
}

// A song ends on its chorus, the drop of the breakdown before it: where the plan would end on a
// verse or a breakdown, its last phrase becomes the chorus and the one before the breakdown
// that leads into it.
void CloseOnChorus(std::vector<Section>& plan) {
    if (plan.empty() || plan.back() == Section::Chorus) return;
    plan.back() = Section::Chorus;
    if (plan.size() < 2) return;
    plan[plan.size() - 2] = Section::Breakdown;
    // Never two breakdowns in a row.
    if (plan.size() >= 3 && plan[plan.size() - 3] == Section::Breakdown) plan[plan.size() - 3] = Section::Verse;
}

} // namespace

SongForm::SongForm(const SongTiming& timing)
    : sections_(static_cast<size_t>(std::max(0, timing.Bars()))), starts_(sections_.size(), 0) {
    const int first = timing.FirstNoteBar();
    const int noteBars = std::max(0, std::min(timing.EndNoteBar(), Bars()) - first);
    // Phrases of eight bars from the first bar with notes; a tail shorter than half a phrase
    // stays with the last one, so the song does not end on a stub of a section.
    int phrases = noteBars / kBarsPerPhrase;
    if (noteBars % kBarsPerPhrase >= kBarsPerPhrase / 2 || (phrases == 0 && noteBars > 0)) ++phrases;
    std::vector<Section> plan = PlanOf(phrases);
    if (timing.ClosesOnChorus()) CloseOnChorus(plan);
    for (int bar = 0; bar < Bars(); ++bar) {
        Section& section = sections_[static_cast<size_t>(bar)];
        int& start = starts_[static_cast<size_t>(bar)];
        if (bar < first) {
            section = Section::Intro;
            start = 0;
        } else if (bar >= first + noteBars) {
            section = Section::Outro;
            start = first + noteBars;
        } else {
            const int phrase = std::min((bar - first) / kBarsPerPhrase, phrases - 1);
            section = plan[static_cast<size_t>(phrase)];
            start = first + phrase * kBarsPerPhrase;
            if (section == Section::Breakdown && bar - start >= kBarsPerPhrase - kBuildBars) section = Section::Build;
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
    if (starts_.empty()) return 0;
    return starts_[static_cast<size_t>(std::clamp(bar, 0, Bars() - 1))];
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
