#pragma once
// The notes a melody adds between the chart's notes so that the tune moves instead of only
// jumping between chord tones: a passing tone (or two) walks by scale steps between two notes
// a third (or a fourth) apart, a neighbour tone steps above or below a repeated note and back.
// They stand only on weak sixteenth steps (never on a beat) between two notes of one owner
// with nothing of the other owner in between, and never within kClearanceSeconds of any chart
// note, so every arrow's own note is heard alone on its time.
//
// Whether a gap gets its ornament follows from the song's seed, the phrase (eight bars from the
// first note), the owner and where the gap lies in its bar, not from the bar itself: a motif
// repeated within a phrase comes back with the same ornaments, except that the phrase's last
// ornamentable gap of each owner turns the other way, so the phrase ends differently. Times are
// seconds of music time on the (swung) grid of the arrangement.

#include "tools/content/SeededRandom.h"
#include "tools/content/SongTiming.h"
#include "tools/content/Style.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace content {

class MelodyOrnaments {
public:
    // A note of the chart as it is heard: its time, its MIDI key and its owner.
    struct MelodyNote {
        double seconds = 0.0;
        int key = 60;
        bool mustHit = false;
    };
    enum class Kind { Passing, Neighbour };
    struct Ornament {
        double seconds = 0.0;
        int key = 60;
        bool mustHit = false;
        Kind kind = Kind::Passing;
    };

    // No ornament starts closer than this to any chart note.
    static constexpr double kClearanceSeconds = 0.06;
    // Gaps longer than this (two beats at 120 bpm) are rests in the line, not steps of it.
    static constexpr double kMaxGapSeconds = 1.0;

    // `timing` is the arrangement's swung grid; `keyPitch` 0..11; `chance` 0..1 of a gap that
    // can take an ornament getting one.
    MelodyOrnaments(const SongTiming& timing, const Style& style, int keyPitch, std::uint64_t seed, double chance);

    // The ornaments of a melody in time order; `melody` is in time order.
    std::vector<Ornament> Between(const std::vector<MelodyNote>& melody) const;

    // `key` moved by `steps` scale steps (negative: down); `key` must be a tone of the scale.
    int ScaleStep(int key, int steps) const;
    // Scale degrees counted from the key's tonic in octave 0, or none for a tone off the scale.
    std::optional<int> DegreeIndex(int key) const;

private:
    struct Gap {
        const MelodyNote* from; // the gap's first note; the second follows `degrees` scale steps away
        std::vector<int> slots; // free weak sixteenth steps between them, counted from the first bar
        int degrees;
        int phrase;
        bool ornamented;
        bool above; // a neighbour's side
    };

    std::vector<Gap> GapsOf(const std::vector<MelodyNote>& melody, bool mustHit) const;
    std::optional<Gap> MakeGap(const MelodyNote& from, const MelodyNote& to,
                               const std::vector<double>& chartTimes) const;
    // The draws of a gap at this place of a phrase (its first step in the bar, its length in
    // steps, its interval), from the seed alone: the same place in a repeated motif draws the same.
    SeededRandom DrawFor(int phrase, bool mustHit, int fromStep, int steps, int degrees) const;
    // The step a single ornament takes: it leads into the next note from the last free eighth
    // off the beat, else from the last free sixteenth.
    static int LeadingSlot(const std::vector<int>& slots);
    void AddOrnaments(const Gap& gap, std::vector<Ornament>& out) const;
    int NearestStep(double seconds) const;

    SongTiming timing_;
    const Style& style_;
    int keyPitch_;
    std::uint64_t seed_;
    double chance_;
};

} // namespace content
