/*
 * Builds a Score from a song's timing, a style and the chart's notes. The constructor fixes one
 * chord per bar, and ChordTone turns a bar, tone and octave into a MIDI key for bass, pad, melody
 * and ending alike, so these parts share one harmony. Arrange adds channels, drums, patterns,
 * ending and melody in turn, then sorts the notes by start. One random stream feeds the chord
 * plan, the drum velocities and the melody velocities, so a change in the order or number of draws
 * alters what follows.
 */
#include "tools/content/Arranger.h"

#include <algorithm>
#include <cmath>

namespace content {
namespace {

// Patterns hold one character per sixteenth and are read at indexes 0 to 15, so each one used
// needs at least sixteen characters.
constexpr int kStepsPerBar = 16;
constexpr int kBarsPerPhrase = 8;
constexpr int kCrashKey = 49;
constexpr int kKickKey = 36;
constexpr int kSnareKey = 38;
constexpr double kDrumHitSeconds = 0.1;
// Notes are released a little before the next one so repeated keys sound as separate notes.
constexpr double kLegato = 0.92;
constexpr int kHumanizeVelocity = 6;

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

} // namespace

// The style is held by reference and must outlive the arranger. PlanChords takes the first random
// draws, so random_ has to be ready before it runs.
Arranger::Arranger(const SongTiming& timing, const Style& style, int keyPitch, std::uint64_t seed)
    : timing_(timing), style_(style), keyPitch_(keyPitch >= 0 ? keyPitch : style.keyPitch), random_(seed, "music") {
    chords_ = PlanChords();
}

std::vector<int> Arranger::PlanChords() {
    const auto& progressions = style_.progressions;
    int first = random_.Range(0, static_cast<int>(progressions.size()) - 1);
    // An offset of 1 to size - 1 cannot wrap back to the first choice: with three progressions and
    // first = 2, offsets 1 and 2 give 0 and 1.
    int second = progressions.size() > 1 ? (first + random_.Range(1, static_cast<int>(progressions.size()) - 1)) %
                                               static_cast<int>(progressions.size())
                                         : first;
    const std::vector<int>& verse = progressions[first];
    const std::vector<int>& chorus = progressions[second];
    std::vector<int> chords(timing_.Bars());
    for (int bar = 0; bar < timing_.Bars(); ++bar) {
        // Intro bars index the verse from the start of the song, later bars from the first note
        // bar, so the progression restarts where the notes begin. Counted from there, bars 0 to 7
        // take the verse, 8 to 15 the chorus and 16 to 23 the verse again.
        int fromNotes = bar - timing_.FirstNoteBar();
        if (bar < timing_.FirstNoteBar()) {
            chords[bar] = verse[bar % verse.size()];
        } else {
            const std::vector<int>& progression = (fromNotes / kBarsPerPhrase) % 2 == 0 ? verse : chorus;
            chords[bar] = progression[fromNotes % progression.size()];
        }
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

int Arranger::BarAt(double seconds) const {
    // The small addition keeps a time on a bar line from dropping into the bar before through
    // rounding in the division.
    return static_cast<int>(std::floor(seconds / timing_.BarSeconds() + 1e-6));
}

int Arranger::MelodyKey(double seconds, int lane, bool mustHit) const {
    const InstrumentPart& part = mustHit ? style_.player : style_.opponent;
    return ChordTone(BarAt(seconds), std::clamp(lane, 0, 3), part.octave);
}

Score Arranger::Arrange(const std::vector<TimelineNote>& melody) {
    Score score;
    score.lengthSeconds = timing_.MusicSeconds();
    AddChannels(score);
    AddDrums(score);
    // With an ending, the last bar is left to AddEnding, so the patterns stop one bar short.
    int lastPatternBar = timing_.HasEnding() ? timing_.Bars() - 1 : timing_.Bars();
    for (int bar = 0; bar < lastPatternBar; ++bar) {
        AddPatternPart(score, bar, kBassChannel, style_.bass, 84);
        AddPatternPart(score, bar, kPadChannel, style_.pad, 64);
    }
    if (timing_.HasEnding()) AddEnding(score);
    AddMelody(score, melody);
    // The parts were added one after another, so their notes are not yet in time order. The stable
    // sort keeps the order of adding for notes that start together.
    std::stable_sort(score.notes.begin(), score.notes.end(),
                     [](const ScoreNote& a, const ScoreNote& b) { return a.start < b.start; });
    return score;
}

void Arranger::AddChannels(Score& score) const {
    auto channel = [](int number, const InstrumentPart& part) {
        return ScoreChannel{number, 0, part.program, part.volume, part.pan, part.reverb};
    };
    score.channels = {
        channel(kPlayerChannel, style_.player),
        channel(kOpponentChannel, style_.opponent),
        channel(kBassChannel, style_.bass),
        channel(kPadChannel, style_.pad),
        ScoreChannel{kDrumChannel, 128, style_.drumKit, style_.drumVolume, 64, 24},
    };
}

void Arranger::AddDrums(Score& score) {
    int lastGrooveBar = timing_.HasEnding() ? timing_.Bars() - 1 : timing_.Bars();
    for (int bar = 0; bar < lastGrooveBar; ++bar) {
        bool intro = bar < timing_.FirstNoteBar();
        AddDrumBar(score, bar, intro ? style_.introDrums : style_.drums);
        if (intro) continue;
        int inPhrase = (bar - timing_.FirstNoteBar()) % kBarsPerPhrase;
        // Without an ending the only crash is on bar 0, and only when the song has no intro.
        if (inPhrase == 0 && (timing_.HasEnding() || bar == 0))
            AddNote(score, timing_.BarStart(bar), kDrumHitSeconds, kDrumChannel, kCrashKey, 100);
        // A snare roll leads into the next phrase.
        if (timing_.HasEnding() && inPhrase == kBarsPerPhrase - 1) {
            // Steps 12 to 15 get velocities 66, 80, 94 and 108, on top of the bar's own pattern.
            for (int step = 12; step < kStepsPerBar; ++step)
                AddNote(score, timing_.BarStart(bar) + step * timing_.SixteenthSeconds(), kDrumHitSeconds, kDrumChannel,
                        kSnareKey, 66 + 14 * (step - 12));
        }
    }
}

void Arranger::AddDrumBar(Score& score, int bar, const std::vector<DrumPart>& parts) {
    for (const DrumPart& part : parts) {
        for (int step = 0; step < kStepsPerBar; ++step) {
            int velocity = StepVelocity(part.pattern[step]);
            if (velocity == 0) continue;
            velocity += random_.Range(-kHumanizeVelocity, kHumanizeVelocity);
            AddNote(score, timing_.BarStart(bar) + step * timing_.SixteenthSeconds(), kDrumHitSeconds, kDrumChannel,
                    part.key, velocity);
        }
    }
}

void Arranger::AddPatternPart(Score& score, int bar, int channel, const InstrumentPart& part, int velocity) {
    const std::string& steps = part.pattern;
    for (int step = 0; step < kStepsPerBar; ++step) {
        if (!IsOnset(steps[step])) continue;
        // Each '-' lengthens the note by a sixteenth, but never past the bar line: 'x---' lasts 4
        // steps, shortened by kLegato to 3.68. A '-' at the start of a bar has no note to extend
        // and stays silent.
        int end = step + 1;
        while (end < kStepsPerBar && steps[end] == '-') ++end;
        double start = timing_.BarStart(bar) + step * timing_.SixteenthSeconds();
        double length = (end - step) * timing_.SixteenthSeconds() * kLegato;
        if (steps[step] == 'x') {
            for (int tone = 0; tone < 3; ++tone)
                AddNote(score, start, length, channel, ChordTone(bar, tone, part.octave), velocity);
        } else {
            AddNote(score, start, length, channel, ChordTone(bar, steps[step] - '0', part.octave), velocity);
        }
    }
}

void Arranger::AddEnding(Score& score) {
    const int bar = timing_.Bars() - 1;
    const double start = timing_.BarStart(bar);
    // The final chord rings through its bar and half of the tail, leaving the rest of the tail for
    // the sound to die away.
    const double hold = timing_.BarSeconds() + SongTiming::kTailSeconds * 0.5;
    AddNote(score, start, kDrumHitSeconds, kDrumChannel, kCrashKey, 112);
    AddNote(score, start, kDrumHitSeconds, kDrumChannel, kKickKey, 112);
    for (int tone = 0; tone < 3; ++tone) AddNote(score, start, hold, kPadChannel, ChordTone(bar, tone, style_.pad.octave), 72);
    AddNote(score, start, hold, kBassChannel, ChordTone(bar, 0, style_.bass.octave), 96);
    AddNote(score, start, hold * 0.75, kPlayerChannel, ChordTone(bar, 3, style_.player.octave), 90);
}

void Arranger::AddMelody(Score& score, const std::vector<TimelineNote>& melody) {
    for (size_t i = 0; i < melody.size(); ++i) {
        const TimelineNote& note = melody[i];
        double gap = timing_.BeatSeconds();
        // Looks for the next later note of the same side, which relies on the melody being in time
        // order. Notes at the same time are passed over, or a chord would cut its own notes to
        // zero length. With a beat of 0.5 s and the next note 0.25 s away, the note lasts 0.23 s.
        for (size_t j = i + 1; j < melody.size(); ++j) {
            if (melody[j].mustHit != note.mustHit || melody[j].seconds <= note.seconds + 1e-6) continue;
            gap = std::min(gap, melody[j].seconds - note.seconds);
            break;
        }
        int velocity = (note.mustHit ? 104 : 96) + random_.Range(-kHumanizeVelocity, kHumanizeVelocity);
        AddNote(score, note.seconds, gap * kLegato, note.mustHit ? kPlayerChannel : kOpponentChannel,
                MelodyKey(note.seconds, note.lane, note.mustHit), velocity);
    }
}

// Velocity stops at 1 because a MIDI note-on with velocity 0 means note-off.
void Arranger::AddNote(Score& score, double start, double length, int channel, int key, int velocity) {
    score.notes.push_back({start, length, channel, std::clamp(key, 0, 127), std::clamp(velocity, 1, 127)});
}

} // namespace content
