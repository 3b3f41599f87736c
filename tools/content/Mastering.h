#pragma once
// The last step of every rendered piece of music: it is brought to one integrated loudness
// (EBU R128: -16 LUFS for the game's songs and music loops, so no song and no menu plays
// louder than another) with its true peak kept under a ceiling by a look-ahead limiter, so
// that the MP3 decoder never clips. The limiter turns the gain down smoothly around each peak
// that would pass the ceiling (down ahead of it, back up over kReleaseSeconds); the loudness
// is measured again after limiting and the gain corrected until it is on target.

#include "tools/content/AudioBuffer.h"

namespace content {

class Mastering {
public:
    static constexpr double kTargetLufs = -16.0;
    // Below the -1 dBTP the built music must keep: MP3 encoding adds a few tenths of a dB.
    static constexpr double kCeilingDbtp = -1.6;
    static constexpr double kLookAheadSeconds = 0.002;
    static constexpr double kReleaseSeconds = 0.08;

    struct Result {
        double lufs = 0.0;             // integrated loudness after mastering
        double truePeak = 0.0;         // dBTP after mastering
        double deepestReduction = 0.0; // the limiter's largest gain reduction, dB (0 or negative)
    };

    // Masters `audio` in place; silence stays silent.
    static Result Master(AudioBuffer& audio, double targetLufs = kTargetLufs, double ceilingDbtp = kCeilingDbtp);

    // Turns the gain down wherever the true peak would pass `ceiling` (linear), smoothly;
    // returns the deepest reduction in dB.
    static double Limit(AudioBuffer& audio, double ceiling);
};

} // namespace content
