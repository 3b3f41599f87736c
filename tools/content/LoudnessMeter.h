#pragma once
// Loudness of rendered music as ITU-R BS.1770-4 and EBU R128 define it: each channel is
// K-weighted (a high shelf for the head, a high-pass for what is hardly heard), its mean square
// summed over the channels and taken as -0.691 + 10 log10 in LUFS (LU relative to full scale).
// Integrated loudness gates 400 ms blocks (75 % overlap): blocks under -70 LUFS are dropped,
// then those more than 10 LU under the mean of the rest. Spans (sections of a song) are
// measured ungated, to compare parts of one piece.

#include "tools/content/AudioBuffer.h"

#include <vector>

namespace content {

class LoudnessMeter {
public:
    explicit LoudnessMeter(const AudioBuffer& audio);

    // Integrated loudness of the whole buffer, LUFS; kSilence when every block is gated.
    double Integrated() const;
    // Ungated loudness of the 100 ms steps whose middle lies in [fromSeconds, toSeconds), LUFS.
    double Span(double fromSeconds, double toSeconds) const;

    static constexpr double kSilence = -200.0;
    static constexpr double kStepSeconds = 0.1; // blocks of 400 ms start every 100 ms

private:
    std::vector<double> stepPower_; // K-weighted mean square of each 100 ms step, summed over channels
};

} // namespace content
