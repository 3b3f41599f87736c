#pragma once
// The music one song is built on: its style's material chosen and varied by the song's seed,
// so that songs of one style share a feel but differ in groove, bass line, instruments, drum
// kit and mix. The arranger plays it and the chart generator draws the chart's rhythms from
// it (RhythmBook), so what the player plays is what the band plays. Deterministic: the same
// style and seed give the same groove.
//
// Steps are the 16 sixteenths of a bar; a step set is a 16-bit mask, bit i = step i.

#include "tools/content/Style.h"

#include <cstdint>
#include <string>
#include <vector>

namespace content {

class SongGroove {
public:
    // `grooveIndex`, `basslineIndex`: the song's own picks among the style's, or -1 to let the
    // seed pick; a pick must be in range (SongSource::StyleProblem checks it).
    static SongGroove Choose(const Style& style, std::uint64_t seed, int grooveIndex = -1, int basslineIndex = -1);

    int drumKit = 0;
    int grooveIndex = 0;                                 // which of the style's grooves, before the song's changes
    int basslineIndex = 0;                               // which of the style's bass lines
    std::vector<DrumPart> drums;                         // verses
    std::vector<DrumPart> chorusDrums;                   // choruses: the verse groove with the chorus voices
    std::vector<DrumPart> lightDrums;                    // intro, breakdown and outro
    std::string bassline;                                // 16 steps, the bass pattern form
    InstrumentPart bass, pad, counter, player, opponent; // the style's parts with this song's programs and mix
    double warmth = 1.0; // 0..1: how open the song's filters are at their brightest (1 fully)

    // Where the verse's music has an onset: the bass line, a drum voice (General MIDI key), the
    // back beat (snare, clap, rim), the time keepers (hats, ride, shaker, tambourine).
    unsigned BassSteps() const;
    unsigned DrumSteps(int key) const;
    unsigned BackbeatSteps() const;
    unsigned PulseSteps() const;
};

} // namespace content
