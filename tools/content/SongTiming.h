#pragma once
// The time grid of a piece of generated music, in seconds of music time from its first sample:
// whole 4/4 bars at a fixed tempo. A song has an intro without notes (so the first note comes
// after the slowest arrow's flight), bars with notes, a groove bar and a final ending bar with
// a short ring-out; a loop (menu and win music) is notes from its first bar to its last, with
// no ending, so its end joins its start.

namespace content {

class SongTiming {
public:
    // `closesOnChorus`: whether the song's form ends on a chorus (SongForm); the tutorial's does
    // not, its music keeps the plain plan under its teaching steps.
    static SongTiming ForSong(double bpm, double lengthSeconds, bool closesOnChorus = true);
    static SongTiming ForLoop(double bpm, int bars);

    double Bpm() const { return bpm_; }
    double BeatSeconds() const { return 60.0 / bpm_; }
    double BarSeconds() const { return 4.0 * BeatSeconds(); }
    double EighthSeconds() const { return BeatSeconds() / 2.0; }
    double SixteenthSeconds() const { return BeatSeconds() / 4.0; }
    double BarStart(int bar) const { return bar * BarSeconds(); }

    // The same grid played with swing: of each pair of eighths (or of sixteenths), the first
    // takes `swing` of the pair's time (0.5 is straight, 2/3 a triplet lilt).
    SongTiming Swung(double swing, bool sixteenths) const;
    // Music time of a sixteenth step (0..15, or beyond into the next bars) of a bar, swung.
    double StepTime(int bar, int sixteenth) const;

    int Bars() const { return bars_; }
    int FirstNoteBar() const { return firstNoteBar_; }
    int EndNoteBar() const { return endNoteBar_; } // first bar after the last bar with notes
    bool HasEnding() const { return hasEnding_; }  // the last bar is a held final chord
    bool ClosesOnChorus() const { return closesOnChorus_; }

    // Length of the rendered music: every bar plus the ring-out after an ending.
    double MusicSeconds() const;

    // Ring-out after the ending bar, so the last chord fades instead of being cut.
    static constexpr double kTailSeconds = 1.0;

private:
    double bpm_ = 120.0;
    int bars_ = 0;
    int firstNoteBar_ = 0;
    int endNoteBar_ = 0;
    bool hasEnding_ = false;
    bool closesOnChorus_ = false;
    double swing_ = 0.5;
    int swingSteps_ = 2; // sixteenths in each half of a swung pair
};

} // namespace content
