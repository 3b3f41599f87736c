#include "tools/content/Arranger.h"

#include "tools/content/MelodyOrnaments.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace content {
namespace {

constexpr int kStepsPerBar = 16;
constexpr int kBarsPerPhrase = SongForm::kBarsPerPhrase;
constexpr int kCrashKey = 49;
constexpr int kKickKey = 36;
constexpr int kSnareKey = 38;
constexpr std::array<int, 3> kTomKeys = {50, 47, 45}; // high, mid, low
constexpr double kDrumHitSeconds = 0.1;
// Notes are released a little before the next one so repeated keys sound as separate notes.
constexpr double kLegato = 0.92;
constexpr int kHumanizeVelocity = 6;
constexpr int kBassVelocity = 84;
constexpr int kPadVelocity = 64;
constexpr int kCounterVelocity = 72;
constexpr int kPlayerVelocity = 104;
constexpr int kOpponentVelocity = 96;
// Ornaments sit well below the quietest chart note, so the arrows' notes stand out.
constexpr double kOrnamentLoudness = 0.62;

// Zero stands for a rest, which AddDrumBar skips without drawing a random offset.
int StepVelocity(char step) {
    switch (step) {
    case 'X': return 118;
    case 'x': return 96;
    case 'o': return 58;
    default: return 0;
    }
}

bool IsOnset(char step) { return step == 'x' || (step >= '0' && step <= '3'); }

// Loudness of the accompaniment (drums, bass, pad) per section; the chart notes stay as loud
// everywhere so that every arrow is heard.
double Loudness(Arranger::Section section) {
    switch (section) {
    case Arranger::Section::Intro: return 0.75;
    case Arranger::Section::Verse: return 0.78;
    case Arranger::Section::Chorus: return 1.0;
    case Arranger::Section::Breakdown: return 0.62;
    case Arranger::Section::Build: return 0.8;
    case Arranger::Section::Outro: return 0.7;
    }
    return 1.0;
}

// How a section is mixed: the level (expression) and brightness (filter) of the bass, of the
// rest of the accompaniment and of the melody. The bass holds the floor in every section, so
// what a chorus adds is above it and the chorus sounds brighter as well as louder; the melody
// moves least, so that every arrow is heard. A build rises from its breakdown's colour to the
// chorus's over its bars.
struct SectionColour {
    int bassLevel, level, brightness, melodyLevel, melodyBrightness;
};
constexpr SectionColour kFullColour{127, 127, 127, 127, 127};

SectionColour ColourOf(Arranger::Section section) {
    switch (section) {
    case Arranger::Section::Intro: return {114, 104, 84, 118, 108};
    case Arranger::Section::Verse: return {122, 106, 72, 116, 76};
    case Arranger::Section::Chorus: return kFullColour;
    case Arranger::Section::Breakdown: return {104, 96, 70, 112, 96};
    case Arranger::Section::Build: return {104, 96, 70, 112, 96};
    case Arranger::Section::Outro: return {114, 100, 84, 116, 104};
    }
    return kFullColour;
}

bool Light(Arranger::Section section) {
    return section == Arranger::Section::Intro || section == Arranger::Section::Breakdown ||
           section == Arranger::Section::Build || section == Arranger::Section::Outro;
}

constexpr int kExpression = 11; // MIDI controllers
constexpr int kBrightness = 74;

// The bass of a breakdown holds the bar's root; its build pulses eighths into the drop.
constexpr const char* kHeldBass = "0---------------";
constexpr const char* kBuildBass = "0.0.0.0.0.0.0.0.";

int Scaled(int velocity, double loudness) { return static_cast<int>(std::lround(velocity * loudness)); }

} // namespace

Arranger::Arranger(const SongTiming& timing, const Style& style, const SongGroove& groove, int keyPitch,
                   std::uint64_t seed)
    : timing_(timing.Swung(style.swing, style.swingSixteenths)), form_(timing_), style_(style),
      keyPitch_(keyPitch >= 0 ? keyPitch : style.keyPitch), seed_(seed), random_(seed, "music"), groove_(groove) {
    chords_ = PlanChords();
}

std::vector<int> Arranger::PlanChords() {
    const auto& progressions = style_.progressions;
    const int count = static_cast<int>(progressions.size());
    // This song's order of the style's progressions: verse, chorus and breakdown.
    const int verse = random_.Range(0, count - 1);
    const int chorus = count > 1 ? (verse + random_.Range(1, count - 1)) % count : verse;
    const int breakdown =
        count > 2 ? (chorus + 1) % count == verse ? (chorus + 2) % count : (chorus + 1) % count : verse;
    std::vector<int> chords(timing_.Bars());
    for (int bar = 0; bar < timing_.Bars(); ++bar) {
        int index = verse;
        switch (SectionOf(bar)) {
        case Section::Chorus: index = chorus; break;
        case Section::Breakdown:
        case Section::Build: index = breakdown; break;
        default: break;
        }
        const std::vector<int>& progression = progressions[index];
        chords[bar] = progression[std::max(0, bar - timing_.FirstNoteBar()) % progression.size()];
    }
    if (timing_.HasEnding()) chords.back() = 0; // end on the tonic
    return chords;
}

int Arranger::ChordTone(int bar, int tone, int octave) const {
    const std::vector<int>& scale = style_.scale;
    // A bar outside the song borrows the chord of the first or last bar.
    int degree = chords_[std::clamp(bar, 0, timing_.Bars() - 1)];
    int root = 12 * (octave + 1) + keyPitch_ + scale[degree];
    // Counts scale steps up from the chord's degree and carries into the next octave: degree 5
    // plus 4 steps is index 9, which gives scale[2] plus 12. The scale must have seven entries.
    auto above = [&](int steps) {
        int index = degree + steps;
        return 12 * (octave + 1) + keyPitch_ + scale[index % 7] + 12 * (index / 7);
    };
    switch (tone) {
    case 0: return root;
    case 1: return above(2);
    case 2: return above(4);
    default: return root + 12;
    }
}

int Arranger::ApproachTone(int bar, int octave) const {
    const std::vector<int>& scale = style_.scale;
    const int next = chords_[std::clamp(bar + 1, 0, timing_.Bars() - 1)];
    const int here = chords_[std::clamp(bar, 0, timing_.Bars() - 1)];
    // From below when the bass climbs to the next root, from above when it falls.
    const int degree = next + (next > here ? -1 : 1);
    const int wrapped = (degree + 7) % 7;
    const int octaveShift = degree < 0 ? -12 : degree > 6 ? 12 : 0;
    return 12 * (octave + 1) + keyPitch_ + scale[wrapped] + octaveShift;
}

int Arranger::BarAt(double seconds) const {
    // The small addition keeps a time on a bar line from dropping into the bar before through
    // rounding in the division.
    return static_cast<int>(std::floor(seconds / timing_.BarSeconds() + 1e-6));
}

int Arranger::MelodyKey(double seconds, int lane, bool mustHit) const {
    const InstrumentPart& part = mustHit ? groove_.player : groove_.opponent;
    return ChordTone(BarAt(seconds), std::clamp(lane, 0, 3), part.octave);
}

Score Arranger::Arrange(const std::vector<TimelineNote>& melody) {
    Score score;
    score.lengthSeconds = timing_.MusicSeconds();
    AddChannels(score);
    AddSectionColours(score);
    AddDrums(score);
    int lastPatternBar = timing_.HasEnding() ? timing_.Bars() - 1 : timing_.Bars();
    for (int bar = 0; bar < lastPatternBar; ++bar) {
        const Section section = SectionOf(bar);
        const double loudness = Loudness(section);
        if (section != Section::Intro) AddBassBar(score, bar, Scaled(kBassVelocity, loudness));
        // The verse leaves the chords to the bass and the melody; everything else has the pad.
        // The chorus lifts the pad's chord an octave, keeps its root below, and sings a
        // counter-melody above it all.
        if (section == Section::Chorus) {
            InstrumentPart lifted = groove_.pad;
            ++lifted.octave;
            AddPatternPart(score, bar, kPadChannel, lifted, lifted.pattern, Scaled(kPadVelocity, loudness));
            AddNote(score, timing_.BarStart(bar), timing_.BarSeconds() * kLegato, kPadChannel,
                    ChordTone(bar, 0, groove_.pad.octave), Scaled(kPadVelocity, 0.8));
            AddCounterBar(score, bar, kCounterVelocity);
        } else if (section != Section::Verse) {
            AddPatternPart(score, bar, kPadChannel, groove_.pad, groove_.pad.pattern, Scaled(kPadVelocity, loudness));
        }
    }
    if (timing_.HasEnding()) AddEnding(score);
    AddMelody(score, melody);
    std::stable_sort(score.notes.begin(), score.notes.end(),
                     [](const ScoreNote& a, const ScoreNote& b) { return a.start < b.start; });
    return score;
}

void Arranger::AddSectionColours(Score& score) const {
    auto set = [&](double time, const SectionColour& colour) {
        // A warm song keeps every filter a little closed.
        auto channel = [&](int number, int level, int brightness) {
            score.controls.push_back({time, number, kExpression, level});
            score.controls.push_back(
                {time, number, kBrightness, static_cast<int>(std::lround(brightness * groove_.warmth))});
        };
        channel(kBassChannel, colour.bassLevel, colour.brightness);
        for (int number : {kPadChannel, kCounterChannel, kDrumChannel})
            channel(number, colour.level, colour.brightness);
        for (int number : {kPlayerChannel, kOpponentChannel})
            channel(number, colour.melodyLevel, colour.melodyBrightness);
    };
    for (int bar = 0; bar < timing_.Bars(); ++bar) {
        const Section section = SectionOf(bar);
        if (section == Section::Build) {
            // A beat at a time from the breakdown's colour up to the chorus's.
            const int buildStart = form_.SectionStart(bar) + SongForm::kBarsPerPhrase - SongForm::kBuildBars;
            const int beats = 4 * SongForm::kBuildBars;
            const SectionColour from = ColourOf(section);
            for (int beat = 0; beat < 4; ++beat) {
                const double rise = static_cast<double>(4 * (bar - buildStart) + beat + 1) / beats;
                auto mix = [&](int low) { return static_cast<int>(std::lround(low + (127 - low) * rise)); };
                set(timing_.StepTime(bar, 4 * beat), {mix(from.bassLevel), mix(from.level), mix(from.brightness),
                                                      mix(from.melodyLevel), mix(from.melodyBrightness)});
            }
        } else if (bar == 0 || SectionOf(bar - 1) != section) {
            set(timing_.BarStart(bar), ColourOf(section));
        }
    }
}

void Arranger::AddCounterBar(Score& score, int bar, int velocity) {
    // Two half notes a bar on the chord's third, fifth or octave, each the one nearest the last
    // (a descant moves little), above the melody.
    const int octave = groove_.counter.octave;
    for (int half = 0; half < 2; ++half) {
        int best = -1;
        for (int tone = 1; tone <= 3; ++tone) {
            const int key = ChordTone(bar, tone, octave);
            if (key == counterKey_) continue; // it moves, unless the chord leaves it nowhere else
            if (best < 0 || (counterKey_ >= 0 && std::abs(key - counterKey_) < std::abs(best - counterKey_)))
                best = key;
        }
        counterKey_ = best;
        const double start = timing_.StepTime(bar, half * kStepsPerBar / 2);
        const double end = timing_.StepTime(bar, (half + 1) * kStepsPerBar / 2);
        AddNote(score, start, (end - start) * kLegato, kCounterChannel, best,
                velocity + random_.Range(-kHumanizeVelocity, 0));
    }
}

void Arranger::AddChannels(Score& score) const {
    auto channel = [](int number, const InstrumentPart& part) {
        return ScoreChannel{number, 0, part.program, part.volume, part.pan, part.reverb};
    };
    score.channels = {
        channel(kPlayerChannel, groove_.player),
        channel(kOpponentChannel, groove_.opponent),
        channel(kBassChannel, groove_.bass),
        channel(kPadChannel, groove_.pad),
        channel(kCounterChannel, groove_.counter),
        ScoreChannel{kDrumChannel, 128, groove_.drumKit, style_.drumVolume, 64, 24},
    };
}

void Arranger::AddDrums(Score& score) {
    int lastGrooveBar = timing_.HasEnding() ? timing_.Bars() - 1 : timing_.Bars();
    for (int bar = 0; bar < lastGrooveBar; ++bar) {
        const Section section = SectionOf(bar);
        const std::vector<DrumPart>& drums = Light(section)               ? groove_.lightDrums
                                             : section == Section::Chorus ? groove_.chorusDrums
                                                                          : groove_.drums;
        AddDrumBar(score, bar, drums, Loudness(section));
        if (section == Section::Intro) continue;
        const int inPhrase = (bar - timing_.FirstNoteBar()) % kBarsPerPhrase;
        if (inPhrase == 0 && section == Section::Chorus)
            AddNote(score, timing_.BarStart(bar), kDrumHitSeconds, kDrumChannel, kCrashKey, 100);
        if (section == Section::Build) {
            // Snares on every eighth, then every sixteenth, rising into the chorus.
            const bool lastBar = inPhrase == kBarsPerPhrase - 1;
            for (int step = 0; step < kStepsPerBar; step += lastBar ? 1 : 2)
                AddNote(score, timing_.StepTime(bar, step), kDrumHitSeconds, kDrumChannel, kSnareKey,
                        (lastBar ? 80 : 56) + 2 * step);
        } else if (timing_.HasEnding() && inPhrase == kBarsPerPhrase - 1) {
            AddFill(score, bar);
        }
    }
}

void Arranger::AddFill(Score& score, int bar) {
    // A fill over the last beat or two leads into the next phrase; which one, the seed says.
    auto hit = [&](int step, int key, int velocity) {
        AddNote(score, timing_.StepTime(bar, step), kDrumHitSeconds, kDrumChannel, key, velocity);
    };
    switch (random_.Range(0, 2)) {
    case 0: // snare roll
        for (int step = 12; step < kStepsPerBar; ++step) hit(step, kSnareKey, 66 + 14 * (step - 12));
        break;
    case 1: // toms from high to low
        for (int step = 8; step < kStepsPerBar; ++step)
            hit(step, kTomKeys[static_cast<size_t>((step - 8) / 3)], 80 + 3 * step);
        break;
    default: // snare and kick answering each other
        for (int step : {10, 12, 14, 15}) hit(step, kSnareKey, 96);
        for (int step : {11, 13}) hit(step, kKickKey, 100);
        break;
    }
}

void Arranger::AddDrumBar(Score& score, int bar, const std::vector<DrumPart>& parts, double loudness) {
    for (const DrumPart& part : parts) {
        for (int step = 0; step < kStepsPerBar; ++step) {
            int velocity = StepVelocity(part.pattern[step]);
            if (velocity == 0) continue;
            velocity = Scaled(velocity, loudness) + random_.Range(-kHumanizeVelocity, kHumanizeVelocity);
            AddNote(score, timing_.StepTime(bar, step), kDrumHitSeconds, kDrumChannel, part.key, velocity);
        }
    }
}

std::vector<ScoreNote> Arranger::PatternNotes(int bar, int channel, const InstrumentPart& part,
                                              const std::string& steps, int velocity) const {
    std::vector<ScoreNote> notes;
    for (int step = 0; step < kStepsPerBar; ++step) {
        if (!IsOnset(steps[step])) continue;
        int end = step + 1;
        while (end < kStepsPerBar && steps[end] == '-') ++end;
        double start = timing_.StepTime(bar, step);
        double length = (timing_.StepTime(bar, end) - start) * kLegato;
        auto note = [&](int key) {
            notes.push_back({start, length, channel, std::clamp(key, 0, 127), std::clamp(velocity, 1, 127)});
        };
        if (steps[step] == 'x') {
            for (int tone = 0; tone < 3; ++tone) note(ChordTone(bar, tone, part.octave));
        } else {
            note(ChordTone(bar, steps[step] - '0', part.octave));
        }
    }
    return notes;
}

void Arranger::AddPatternPart(Score& score, int bar, int channel, const InstrumentPart& part,
                              const std::string& pattern, int velocity) {
    std::vector<ScoreNote> notes = PatternNotes(bar, channel, part, pattern, velocity);
    score.notes.insert(score.notes.end(), notes.begin(), notes.end());
}

void Arranger::AddBassBar(Score& score, int bar, int velocity) {
    const Section section = SectionOf(bar);
    const std::string line = section == Section::Breakdown ? kHeldBass
                             : section == Section::Build   ? kBuildBass
                                                           : groove_.bassline;
    std::vector<ScoreNote> notes = PatternNotes(bar, kBassChannel, groove_.bass, line, velocity);
    // The last note of the bar walks into the next chord when the chord changes.
    const bool chordChanges = bar + 1 < timing_.Bars() && chords_[bar + 1] != chords_[bar];
    if (chordChanges && !notes.empty() && notes.back().start >= timing_.StepTime(bar, kStepsPerBar / 2))
        notes.back().key = ApproachTone(bar, groove_.bass.octave);
    score.notes.insert(score.notes.end(), notes.begin(), notes.end());
}

void Arranger::AddEnding(Score& score) {
    const int bar = timing_.Bars() - 1;
    const double start = timing_.BarStart(bar);
    const double hold = timing_.BarSeconds() + SongTiming::kTailSeconds * 0.5;
    AddNote(score, start, kDrumHitSeconds, kDrumChannel, kCrashKey, 112);
    AddNote(score, start, kDrumHitSeconds, kDrumChannel, kKickKey, 112);
    for (int tone = 0; tone < 3; ++tone)
        AddNote(score, start, hold, kPadChannel, ChordTone(bar, tone, groove_.pad.octave), 72);
    AddNote(score, start, hold, kBassChannel, ChordTone(bar, 0, groove_.bass.octave), 96);
    AddNote(score, start, hold * 0.75, kPlayerChannel, ChordTone(bar, 3, groove_.player.octave), 90);
}

void Arranger::AddMelody(Score& score, const std::vector<TimelineNote>& melody) {
    std::vector<MelodyOrnaments::MelodyNote> heard;
    for (const TimelineNote& note : melody)
        heard.push_back({note.seconds, MelodyKey(note.seconds, note.lane, note.mustHit), note.mustHit});
    const std::vector<MelodyOrnaments::Ornament> ornaments =
        MelodyOrnaments(timing_, style_, keyPitch_, seed_, style_.ornamentChance).Between(heard);
    // Each note of an owner's line is held until the line's next onset, a beat at most.
    std::array<std::vector<double>, 2> onsets; // by owner: [opponent, player]
    for (const MelodyOrnaments::MelodyNote& note : heard) onsets[note.mustHit].push_back(note.seconds);
    for (const MelodyOrnaments::Ornament& ornament : ornaments) onsets[ornament.mustHit].push_back(ornament.seconds);
    for (std::vector<double>& line : onsets) std::sort(line.begin(), line.end());
    auto hold = [&](bool mustHit, double start) {
        const std::vector<double>& line = onsets[mustHit];
        auto next = std::upper_bound(line.begin(), line.end(), start + 1e-6);
        return std::min(timing_.BeatSeconds(), next == line.end() ? timing_.BeatSeconds() : *next - start) * kLegato;
    };
    auto channel = [](bool mustHit) { return mustHit ? kPlayerChannel : kOpponentChannel; };
    for (const MelodyOrnaments::MelodyNote& note : heard) {
        int velocity =
            (note.mustHit ? kPlayerVelocity : kOpponentVelocity) + random_.Range(-kHumanizeVelocity, kHumanizeVelocity);
        AddNote(score, note.seconds, hold(note.mustHit, note.seconds), channel(note.mustHit), note.key, velocity);
    }
    for (const MelodyOrnaments::Ornament& ornament : ornaments) {
        const int velocity = Scaled(ornament.mustHit ? kPlayerVelocity : kOpponentVelocity, kOrnamentLoudness);
        AddNote(score, ornament.seconds, hold(ornament.mustHit, ornament.seconds), channel(ornament.mustHit),
                ornament.key, velocity);
    }
}

// Velocity stops at 1 because a MIDI note-on with velocity 0 means note-off.
void Arranger::AddNote(Score& score, double start, double length, int channel, int key, int velocity) {
    score.notes.push_back({start, length, channel, std::clamp(key, 0, 127), std::clamp(velocity, 1, 127)});
}

} // namespace content
