#pragma once
// A musical style shared by several songs: key and scale, the drum grooves and bass lines its
// songs choose from (SongGroove picks and varies them per song), the General MIDI programs of
// bass, pad, counter-melody, player and opponent, and how dense and varied its charts are.
// Loaded from content/songs/styles.json by StyleBook. Patterns are 16 sixteenth steps of
// one bar (see content/songs/README.md for the letters).

#include <string>
#include <vector>

namespace content {

// One pitched part: a General MIDI program played in an octave (MIDI octave, 4 = middle C),
// with its channel mix. `pattern` is used by the pad (and a song's bass line has the same
// form): a digit or 'x' starts a note (digit = chord tone: 0 root, 1 third, 2 fifth, 3 octave;
// 'x' = the whole chord), '-' holds it, '.' is silence.
struct InstrumentPart {
    int program = 0;
    int octave = 4;
    int volume = 100;          // channel volume, MIDI 0..127
    int pan = 64;              // MIDI 0 (left) .. 127 (right)
    int reverb = 40;           // reverb send, MIDI 0..127
    std::vector<int> programs; // other programs a song may pick instead of `program`
    std::string pattern;
};

// One drum voice of the General MIDI kit: 'X' accent, 'x' normal, 'o' ghost, '.' silence.
struct DrumPart {
    int key = 36;
    std::string pattern;
};

struct Style {
    std::string name;
    std::vector<int> scale;          // semitones above the key of the seven scale degrees
    int keyPitch = 0;                // default key, pitch class 0 (C) .. 11 (B)
    std::vector<int> drumKits = {0}; // presets of the drum bank 128 a song may play on
    int drumVolume = 100;
    std::vector<std::vector<DrumPart>> grooves; // the verse grooves songs choose from (three or more)
    std::vector<DrumPart> chorusDrums;          // voices a chorus adds (open hats, percussion)
    std::vector<DrumPart> introDrums;           // the lighter groove of intro, breakdown and outro
    std::vector<std::string> basslines;         // bass patterns songs choose from (three or more)
    InstrumentPart bass;
    InstrumentPart pad;
    InstrumentPart counter;                     // the counter-melody of the choruses
    InstrumentPart player;                      // chart notes of the player
    InstrumentPart opponent;                    // chart notes of the opponent
    double swing = 0.5;                         // share of a pair of eighths (or sixteenths) the first takes
    bool swingSixteenths = false;               // swing the sixteenths instead of the eighths
    double notesPerSecond = 2.0;                // chart density at 120 bpm
    double pairChance = 0.25;                   // chance that a section's owner keeps the next section too
    double restChance = 0.1;                    // chance of a bar without notes
    double opponentDoubleChance = 0.0;          // chance of an opponent chord of two lanes on a downbeat
    double ornamentChance = 0.5;                // chance of a passing or neighbour tone where the melody has room
    std::vector<std::vector<int>> progressions; // chords as scale degrees 0..6, one per bar
};

} // namespace content
