#pragma once
// A piece of music as timed notes on General MIDI channels, ready to be rendered by
// SynthRenderer. Times and lengths are seconds from the start of the music.

#include <vector>

namespace content {

struct ScoreNote {
    double start = 0.0;  // seconds
    double length = 0.0; // seconds until the note is released
    int channel = 0;     // 0..15; 9 is the drum channel
    int key = 60;        // MIDI key
    int velocity = 100;  // 1..127
};

// The instrument and mix of one channel, set before the first note.
struct ScoreChannel {
    int channel = 0;
    int bank = 0; // 128 for drum kits
    int program = 0;
    int volume = 100; // MIDI 0..127
    int pan = 64;     // MIDI 0 (left) .. 127 (right)
    int reverb = 40;  // MIDI 0..127
};

// A MIDI controller change at a time: how a part's level or colour moves during the piece.
struct ScoreControl {
    double time = 0.0; // seconds
    int channel = 0;
    int controller = 11; // 11 expression (a channel's level within its volume)
    int value = 127;     // 0..127
};

struct Score {
    double lengthSeconds = 0.0; // length of the rendered music
    std::vector<ScoreChannel> channels;
    std::vector<ScoreNote> notes;
    std::vector<ScoreControl> controls;
};

} // namespace content
