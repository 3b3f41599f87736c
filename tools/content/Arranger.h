#pragma once
// Turns a chart into music in a style: drums on the beat, a bass line and a chord pad in the
// song's key, and every chart note as a pitched note — the player's on the player's program,
// the opponent's on the opponent's — so that what is heard matches the arrows. A lane is a
// chord tone of the bar's chord, rising from left to right: Left = root, Down = third,
// Up = fifth, Right = the root an octave up.
//
// The song is arranged in sections of eight bars (intro, verse, chorus, breakdown with a
// build into the next chorus, outro) that change the drums, the bass and the loudness; a drum
// fill closes each phrase; the bass walks into each new chord through a passing tone; the
// melody moves between the chart's notes through softer passing and neighbour tones
// (MelodyOrnaments), never close to an arrow's own note. Each
// song picks its own instruments among the style's and its own order of the style's chord
// progressions from its seed. Swing styles play every part on the swung grid.

#include "tools/content/Chart.h"
#include "tools/content/Score.h"
#include "tools/content/SeededRandom.h"
#include "tools/content/SongForm.h"
#include "tools/content/SongTiming.h"
#include "tools/content/Style.h"

#include <cstdint>
#include <string>
#include <vector>

namespace content {

class Arranger {
public:
    static constexpr int kPlayerChannel = 0;
    static constexpr int kOpponentChannel = 1;
    static constexpr int kBassChannel = 2;
    static constexpr int kPadChannel = 3;
    static constexpr int kDrumChannel = 9;

    // `keyPitch` 0..11, or -1 for the style's key.
    Arranger(const SongTiming& timing, const Style& style, int keyPitch, std::uint64_t seed);

    Score Arrange(const std::vector<TimelineNote>& melody);

    // MIDI key of a chart note on `lane` at `seconds`, in the player's or the opponent's register.
    int MelodyKey(double seconds, int lane, bool mustHit) const;

    using Section = SongForm::Section;
    Section SectionOf(int bar) const { return form_.SectionOf(bar); }

private:
    std::vector<int> PlanChords();
    void PickPrograms();
    void AddBassBar(Score& score, int bar, int velocity);
    void AddFill(Score& score, int bar);
    // MIDI key a scale step next to the next bar's root, on the side the bass comes from.
    int ApproachTone(int bar, int octave) const;
    // Chord tone 0 root, 1 third, 2 fifth, 3 octave of the bar's chord, in `octave`.
    int ChordTone(int bar, int tone, int octave) const;
    int BarAt(double seconds) const;
    void AddChannels(Score& score) const;
    void AddDrums(Score& score);
    void AddDrumBar(Score& score, int bar, const std::vector<DrumPart>& parts, double loudness);
    void AddPatternPart(Score& score, int bar, int channel, const InstrumentPart& part, int velocity);
    std::vector<ScoreNote> PatternNotes(int bar, int channel, const InstrumentPart& part, int velocity) const;
    void AddEnding(Score& score);
    void AddMelody(Score& score, const std::vector<TimelineNote>& melody);
    void AddNote(Score& score, double start, double length, int channel, int key, int velocity);

    SongTiming timing_;
    SongForm form_;
    const Style& style_;
    int keyPitch_;
    std::uint64_t seed_;
    SeededRandom random_;
    std::vector<int> chords_; // scale degree of each bar's chord
    InstrumentPart bass_, pad_, player_, opponent_; // the style's parts with this song's programs
};

} // namespace content
