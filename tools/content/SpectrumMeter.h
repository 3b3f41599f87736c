#pragma once
// The spectrum of rendered music over time, for comparing songs and sections: the two
// channels mixed, cut into Hann-windowed frames of kFrameSize samples (every half frame), and
// kept per frame only as the power in octave bands (63 Hz .. 16 kHz) and the sums a spectral
// centroid needs. Times are seconds from the start of the audio.

#include "tools/content/AudioBuffer.h"

#include <array>
#include <vector>

namespace content {

class SpectrumMeter {
public:
    static constexpr int kFrameSize = 4096;
    static constexpr int kBands = 9;
    static constexpr std::array<double, kBands> kBandCentresHz = {63, 125, 250, 500, 1000, 2000, 4000, 8000, 16000};

    explicit SpectrumMeter(const AudioBuffer& audio);

    // Level of each octave band over the frames centred in [from, to), in dB relative to the
    // mean of the bands: the shape of the spectrum, whatever its loudness.
    std::array<double, kBands> BandProfile(double fromSeconds, double toSeconds) const;
    // Power-weighted mean frequency over the frames centred in [from, to), Hz; 0 for silence.
    double Centroid(double fromSeconds, double toSeconds) const;

    // Root mean square difference of two band profiles, dB.
    static double Distance(const std::array<double, kBands>& a, const std::array<double, kBands>& b);

private:
    struct Frame {
        double seconds = 0.0; // centre
        std::array<double, kBands> bands{};
        double power = 0.0;      // over 20 Hz .. 20 kHz
        double weightedHz = 0.0; // sum of frequency x power over the same bins
    };
    std::vector<Frame> frames_;
};

} // namespace content
