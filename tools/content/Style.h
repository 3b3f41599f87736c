#pragma once
// A musical style shared by several songs: key and scale, drum grooves, the General MIDI
// programs of bass, pad, player and opponent, and how dense and varied its charts are.
// Loaded from content/songs/styles.json by StyleBook. Patterns are 16 sixteenth steps of
// one bar (see content/songs/README.md for the letters).

#include <string>
#include <vector>

namespace content {

// One pitched part: a General MIDI program played in an octave (MIDI octave, 4 = middle C),
// with its channel mix. `pattern` is used by bass and pad: a digit or 'x' starts a note
// (digit = chord tone: 0 root, 1 third, 2 fifth, 3 octave; 'x' = the whole chord), '-' holds
// it, '.' is silence.
struct InstrumentPart {
    int program = 0;
    int octave = 4;
    int volume = 100; // channel volume, MIDI 0..127
    int pan = 64;     // MIDI 0 (left) .. 127 (right)
    int reverb = 40;  // reverb send, MIDI 0..127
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
    std::vector<int> scale; // semitones above the key of the seven scale degrees
    int keyPitch = 0;       // default key, pitch class 0 (C) .. 11 (B)
    int drumKit = 0;        // preset of the drum bank 128
    int drumVolume = 100;
    std::vector<DrumPart> drums;      // the groove of every bar with notes
    std::vector<DrumPart> introDrums; // the lighter groove before the first note
    InstrumentPart bass;
    InstrumentPart pad;
    InstrumentPart player;   // chart notes of the player
    InstrumentPart opponent; // chart notes of the opponent
    double swing = 0.5;                // share of a pair of eighths (or sixteenths) the first takes
    bool swingSixteenths = false;      // swing the sixteenths instead of the eighths
    double notesPerSecond = 2.0;       // chart density at 120 bpm
    double pairChance = 0.25;          // chance that a section's owner keeps the next section too
    double restChance = 0.1;           // chance of a bar without notes
    double opponentDoubleChance = 0.0; // chance of an opponent chord of two lanes on a downbeat
    double ornamentChance = 0.5;       // chance of a passing or neighbour tone where the melody has room
    std::vector<std::vector<int>> progressions; // chords as scale degrees 0..6, one per bar
};

} // namespace content
