/*
 * Measures audio once, in the constructor, and answers later questions from small per-frame sums,
 * so the samples are not needed again. Each frame is mixed to mono, windowed and transformed, and
 * its bin powers are added into octave bands and centroid sums. BandProfile and Centroid then
 * total the frames whose centres lie in a time range, and Distance compares two profiles.
 */
#include "tools/content/SpectrumMeter.h"

#include <cmath>
#include <complex>
#include <numbers>

namespace content {
namespace {

// In-place radix-2 FFT; the size is a power of two.
void Fft(std::vector<std::complex<double>>& data) {
    const size_t n = data.size();
    // Puts the samples in bit-reversed order, which the in-place passes below rely on. With 8
    // samples, 1 swaps with 4 and 3 with 6; the test i < j keeps a pair from being swapped back.
    for (size_t i = 1, j = 0; i < n; ++i) {
        size_t bit = n >> 1;
        // Adds one to j from the top bit downwards, carrying to the right.
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) std::swap(data[i], data[j]);
    }
    // Joins neighbouring transforms of half the length into one, doubling until the whole frame is
    // covered.
    for (size_t length = 2; length <= n; length <<= 1) {
        const std::complex<double> step = std::polar(1.0, -2.0 * std::numbers::pi / static_cast<double>(length));
        for (size_t start = 0; start < n; start += length) {
            std::complex<double> w = 1.0;
            for (size_t k = 0; k < length / 2; ++k, w *= step) {
                // Both inputs are copied first because the results overwrite their places.
                const std::complex<double> even = data[start + k];
                const std::complex<double> odd = data[start + k + length / 2] * w;
                data[start + k] = even + odd;
                data[start + k + length / 2] = even - odd;
            }
        }
    }
}

} // namespace

SpectrumMeter::SpectrumMeter(const AudioBuffer& audio) {
    const size_t frames = audio.Frames();
    const int channels = audio.Channels();
    const double binHz = static_cast<double>(AudioBuffer::kSampleRate) / kFrameSize;
    std::vector<double> window(kFrameSize);
    for (int i = 0; i < kFrameSize; ++i)
        window[static_cast<size_t>(i)] = 0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * i / kFrameSize);
    std::vector<std::complex<double>> data(kFrameSize);
    // Only full frames are measured: audio shorter than 4096 samples per channel yields none, and
    // a leftover tail is ignored.
    for (size_t start = 0; start + kFrameSize <= frames; start += kFrameSize / 2) {
        for (size_t i = 0; i < kFrameSize; ++i) {
            double mixed = 0.0;
            for (int channel = 0; channel < channels; ++channel)
                mixed += audio.Samples()[(start + i) * static_cast<size_t>(channels) + static_cast<size_t>(channel)];
            // Assigning a real number also clears the imaginary part left by the previous frame's
            // transform.
            data[i] = mixed / channels * window[i];
        }
        Fft(data);
        Frame frame;
        frame.seconds = (static_cast<double>(start) + kFrameSize / 2.0) / AudioBuffer::kSampleRate;
        // For real input the upper half mirrors the lower, so it is left out, as are the constant
        // part in bin 0 and the middle bin.
        for (size_t bin = 1; bin < kFrameSize / 2; ++bin) {
            const double hz = static_cast<double>(bin) * binHz;
            const double power = std::norm(data[bin]);
            if (hz >= 20.0 && hz <= 20000.0) {
                frame.power += power;
                frame.weightedHz += hz * power;
            }
            for (size_t band = 0; band < kBands; ++band) {
                const double centre = kBandCentresHz[band];
                // A band reaches half an octave to either side: 1000 Hz covers about 707 to 1414
                // Hz.
                if (hz >= centre / std::numbers::sqrt2 && hz < centre * std::numbers::sqrt2) frame.bands[band] += power;
            }
        }
        frames_.push_back(frame);
    }
}

std::array<double, SpectrumMeter::kBands> SpectrumMeter::BandProfile(double fromSeconds, double toSeconds) const {
    std::array<double, kBands> power{};
    for (const Frame& frame : frames_) {
        // The end is exclusive, so adjoining ranges do not count a frame twice.
        if (frame.seconds < fromSeconds || frame.seconds >= toSeconds) continue;
        for (size_t band = 0; band < kBands; ++band) power[band] += frame.bands[band];
    }
    std::array<double, kBands> profile{};
    double mean = 0.0;
    for (size_t band = 0; band < kBands; ++band) {
        // The small addend keeps an empty band finite, at -200 dB.
        profile[band] = 10.0 * std::log10(power[band] + 1e-20);
        mean += profile[band] / kBands;
    }
    // Ten times the amplitude adds 20 dB to the bands alike, and subtracting the mean cancels it.
    for (double& level : profile) level -= mean;
    return profile;
}

double SpectrumMeter::Centroid(double fromSeconds, double toSeconds) const {
    double power = 0.0, weighted = 0.0;
    for (const Frame& frame : frames_) {
        if (frame.seconds < fromSeconds || frame.seconds >= toSeconds) continue;
        power += frame.power;
        weighted += frame.weightedHz;
    }
    // No frames in range, or silent ones, would otherwise divide zero by zero.
    return power > 0.0 ? weighted / power : 0.0;
}

double SpectrumMeter::Distance(const std::array<double, kBands>& a, const std::array<double, kBands>& b) {
    double sum = 0.0;
    for (size_t band = 0; band < kBands; ++band) sum += (a[band] - b[band]) * (a[band] - b[band]);
    return std::sqrt(sum / kBands);
}

} // namespace content
