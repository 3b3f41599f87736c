#pragma once
// Turns a chart into music in a style: drums, a bass line, a chord pad and a counter-melody in
// the song's key on the song's own groove (SongGroove), and every chart note as a pitched note
// — the player's on the player's program, the opponent's on the opponent's — so that what is
// heard matches the arrows. A lane is a chord tone of the bar's chord, rising from left to
// right: Left = root, Down = third, Up = fifth, Right = the root an octave up.
//
// The song follows its form (SongForm) and its sections contrast: a verse is drums with closed
// hats, the bass line and the melody; a chorus adds open hats and the chorus percussion, the
// pad and a counter-melody above the melody, and is played harder; a breakdown drops to the
// light groove, the pad and a held bass, and its build rolls the snare up into the next
// chorus. A drum fill closes each phrase; the bass walks into each new chord through a passing
// tone; the melody moves between the chart's notes through softer passing and neighbour tones
// (MelodyOrnaments), never close to an arrow's own note. Each song picks its own order of the
// style's chord progressions from its seed. Swing styles play every part on the swung grid.

#include "tools/content/Chart.h"
#include "tools/content/Score.h"
#include "tools/content/SeededRandom.h"
#include "tools/content/SongForm.h"
#include "tools/content/SongGroove.h"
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
    static constexpr int kCounterChannel = 4;
    static constexpr int kDrumChannel = 9;

    // `groove`: the song's music; `keyPitch` 0..11, or -1 for the style's key.
    Arranger(const SongTiming& timing, const Style& style, const SongGroove& groove, int keyPitch, std::uint64_t seed);
    // With the groove the seed picks.
    Arranger(const SongTiming& timing, const Style& style, int keyPitch, std::uint64_t seed)
        : Arranger(timing, style, SongGroove::Choose(style, seed), keyPitch, seed) {}

    Score Arrange(const std::vector<TimelineNote>& melody);

    // MIDI key of a chart note on `lane` at `seconds`, in the player's or the opponent's register.
    int MelodyKey(double seconds, int lane, bool mustHit) const;

    using Section = SongForm::Section;
    Section SectionOf(int bar) const { return form_.SectionOf(bar); }
    const SongGroove& Groove() const { return groove_; }

private:
    std::vector<int> PlanChords();
    void AddBassBar(Score& score, int bar, int velocity);
    void AddFill(Score& score, int bar);
    // MIDI key a scale step next to the next bar's root, on the side the bass comes from.
    int ApproachTone(int bar, int octave) const;
    // Chord tone 0 root, 1 third, 2 fifth, 3 octave of the bar's chord, in `octave`.
    int ChordTone(int bar, int tone, int octave) const;
    int BarAt(double seconds) const;
    void AddChannels(Score& score) const;
    // Level and brightness of every channel, section by section.
    void AddSectionColours(Score& score) const;
    void AddDrums(Score& score);
    void AddDrumBar(Score& score, int bar, const std::vector<DrumPart>& parts, double loudness);
    void AddPatternPart(Score& score, int bar, int channel, const InstrumentPart& part, const std::string& pattern,
                        int velocity);
    std::vector<ScoreNote> PatternNotes(int bar, int channel, const InstrumentPart& part, const std::string& pattern,
                                        int velocity) const;
    void AddCounterBar(Score& score, int bar, int velocity);
    void AddEnding(Score& score);
    void AddMelody(Score& score, const std::vector<TimelineNote>& melody);
    void AddNote(Score& score, double start, double length, int channel, int key, int velocity);

    SongTiming timing_;
    SongForm form_;
    const Style& style_;
    int keyPitch_;
    std::uint64_t seed_;
    SeededRandom random_;
    SongGroove groove_;
    std::vector<int> chords_; // scale degree of each bar's chord
    int counterKey_ = -1;     // the counter-melody's last note, for its voice leading
};

} // namespace content
