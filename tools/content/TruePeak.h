#pragma once
// Inter-sample peaks: the level a signal reaches between its samples once a decoder or a
// converter rebuilds the waveform. Measured as ITU-R BS.1770-4 (Annex 2) asks: the signal is
// upsampled 4x by a windowed-sinc interpolator and the largest absolute value is the true
// peak, in dBTP (decibels relative to full scale, 1.0).

#include "tools/content/AudioBuffer.h"

#include <vector>

namespace content {

class TruePeak {
public:
    static constexpr int kOversampling = 4;

    // Per frame, the largest absolute value over every channel of the oversampled signal
    // between the previous frame and this one (the frame's own sample included).
    static std::vector<float> PerFrame(const AudioBuffer& audio);
    // The whole buffer's true peak in dBTP; kSilence for silence.
    static double Decibels(const AudioBuffer& audio);

    static constexpr double kSilence = -200.0;
};

} // namespace content
