/*
 * Lays out music as whole bars and turns bar and step numbers into seconds. ForSong and ForLoop
 * set the bar plan, Swung returns a copy that differs only in its swing, and StepTime applies that
 * swing when a position is asked for. Bar starts stay the same with or without swing.
 */
#include "tools/content/SongTiming.h"

#include "engine/core/Assert.h"
#include "tools/content/PlayRules.h"

#include <algorithm>
#include <cmath>

namespace content {
namespace {

constexpr int kMinIntroBars = 2;
// After the notes: one groove bar, then the ending bar.
constexpr int kOutroBars = 2;
constexpr int kMinNoteBars = 4;

} // namespace

SongTiming SongTiming::ForSong(double bpm, double lengthSeconds, bool closesOnChorus) {
    BR_ASSERT(bpm > 0.0 && lengthSeconds > 0.0, "song timing needs a tempo and a length");
    SongTiming timing;
    timing.bpm_ = bpm;
    timing.firstNoteBar_ =
        std::max(kMinIntroBars, static_cast<int>(std::ceil(PlayRules::kFirstNoteSeconds / timing.BarSeconds())));
    // Whole bars that fit: the music never runs longer than asked for.
    int bars = static_cast<int>(std::floor((lengthSeconds - kTailSeconds) / timing.BarSeconds() + 1e-9));
    // At 120 bpm a bar lasts 2 s, so 90 s less the 1 s tail gives 44.5, hence 44 bars. The tiny
    // 1e-9 keeps rounding from costing a bar when the length fits exactly. Very short requests are
    // raised to intro, four note bars and outro.
    timing.bars_ = std::max(bars, timing.firstNoteBar_ + kMinNoteBars + kOutroBars);
    timing.endNoteBar_ = timing.bars_ - kOutroBars;
    timing.hasEnding_ = true;
    timing.closesOnChorus_ = closesOnChorus;
    return timing;
}

SongTiming SongTiming::ForLoop(double bpm, int bars) {
    BR_ASSERT(bpm > 0.0 && bars > 0, "loop timing needs a tempo and bars");
    SongTiming timing;
    timing.bpm_ = bpm;
    timing.bars_ = bars;
    timing.firstNoteBar_ = 0;
    timing.endNoteBar_ = bars;
    timing.hasEnding_ = false;
    return timing;
}

SongTiming SongTiming::Swung(double swing, bool sixteenths) const {
    BR_ASSERT(swing > 0.0 && swing < 1.0, "swing is the share of a pair its first note takes");
    SongTiming swung = *this;
    swung.swing_ = swing;
    swung.swingSteps_ = sixteenths ? 1 : 2;
    return swung;
}

double SongTiming::StepTime(int bar, int sixteenth) const {
    const int pairSteps = 2 * swingSteps_;
    const int pairStart = sixteenth - sixteenth % pairSteps;
    const int within = sixteenth % pairSteps;
    const double pairSeconds = pairSteps * SixteenthSeconds();
    // The first half of a pair is stretched to its swing share and the second squeezed into the
    // rest. At 120 bpm with eighths swung by 2/3, a pair lasts 0.5 s and steps 0 to 3 fall at 0,
    // 0.167, 0.333 and 0.417 s.
    const double offset = within < swingSteps_ ? swing_ * pairSeconds * within / swingSteps_
                                               : swing_ * pairSeconds + (1.0 - swing_) * pairSeconds *
                                                                            (within - swingSteps_) / swingSteps_;
    return BarStart(bar) + pairStart * SixteenthSeconds() + offset;
}

double SongTiming::MusicSeconds() const { return bars_ * BarSeconds() + (hasEnding_ ? kTailSeconds : 0.0); }

} // namespace content
