// Measures the music clock on the real SDL_mixer backend (dummy driver: no sound card, no
// sound). A 30-second generated clip plays while a frame loop samples every 16 ms of
// steady-clock time and updates the clock as the desktop host would. Reports, per clip
// format (WAV, and MP3 as the songs are): backward steps (must be 0), the largest step,
// and the RMS of the residual of the clock against a least-squares line over time, over
// the whole run and once the start is over. Target: clock RMS under 2 ms.
//
// The device's own clock is no straight line either (the dummy driver sleeps in whole ms
// and wanders by a few ms over seconds), and the music clock is meant to follow it. So the
// loop also polls the raw position every millisecond between frames to time its steps
// precisely, and reports (a) the RMS of those steps against their own line: the device's
// wander, which no clock following it can beat; (b) the RMS of the clock minus the device
// position interpolated between its steps: the clock's own smoothing error.
//
// Usage: bench_music_clock_bench [bufferSamples]   (default 1024)
// The MP3 run needs the lame encoder on PATH and is skipped without it.
#include "engine/audio/AudioSource.h"
#include "engine/audio/SdlMixerBackend.h"
#include "engine/audio/WavWriter.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

namespace {

using Steady = std::chrono::steady_clock;
using engine::AudioClip;

constexpr double kClipSeconds = 30.0;
constexpr auto kFrame = std::chrono::milliseconds(16);
constexpr double kSettledAfter = 1.0; // seconds

struct Sample {
    double real;  // steady seconds since Play
    double clock; // MusicClock
    double raw;   // backend position
};

struct Step {
    double real; // steady seconds at which the raw position was seen to change
    double raw;
};

struct Line {
    double rmsResidual;
    double slope;
};

template <typename Point>
Line Fit(const std::vector<Point>& points, double Point::*value) {
    const double n = static_cast<double>(points.size());
    double meanT = 0.0;
    double meanV = 0.0;
    for (const Point& p : points) {
        meanT += p.real / n;
        meanV += p.*value / n;
    }
    double sxx = 0.0;
    double sxy = 0.0;
    for (const Point& p : points) {
        sxx += (p.real - meanT) * (p.real - meanT);
        sxy += (p.real - meanT) * (p.*value - meanV);
    }
    const double slope = sxy / sxx;
    double squares = 0.0;
    for (const Point& p : points) {
        const double residual = p.*value - (meanV + slope * (p.real - meanT));
        squares += residual * residual;
    }
    return {std::sqrt(squares / n), slope};
}

// Standard deviation of the clock minus the device position, interpolated between the
// precisely timed steps of the raw position.
double SmoothingError(const std::vector<Sample>& samples, const std::vector<Step>& steps) {
    std::vector<double> errors;
    std::size_t i = 0;
    for (const Sample& s : samples) {
        while (i + 2 < steps.size() && steps[i + 1].real <= s.real) {
            ++i;
        }
        if (i + 1 >= steps.size() || s.real < steps[i].real || s.real > steps[i + 1].real) {
            continue;
        }
        const Step& a = steps[i];
        const Step& b = steps[i + 1];
        const double device = a.raw + (s.real - a.real) * (b.raw - a.raw) / (b.real - a.real);
        errors.push_back(s.clock - device);
    }
    double mean = 0.0;
    for (const double e : errors) {
        mean += e / static_cast<double>(errors.size());
    }
    double squares = 0.0;
    for (const double e : errors) {
        squares += (e - mean) * (e - mean);
    }
    return std::sqrt(squares / static_cast<double>(errors.size()));
}

struct Run {
    std::vector<Sample> samples;
    std::vector<Step> steps;
};

Run Play(engine::Audio& audio, engine::ManualClock& realTime, const AudioClip& clip) {
    engine::AudioSource music(engine::VoiceKind::Streaming, audio);
    music.SetClip(clip);
    const auto start = Steady::now();
    const auto seconds = [&] { return std::chrono::duration<double>(Steady::now() - start).count(); };
    const auto advanceRealTime = [&] {
        const auto now = std::chrono::duration_cast<std::chrono::nanoseconds>(Steady::now() - start).count();
        realTime.Advance(now - realTime.Now());
        audio.Update(realTime);
    };
    advanceRealTime();
    music.Play();
    Run run;
    run.samples.reserve(static_cast<std::size_t>(kClipSeconds / 0.016) + 16);
    run.steps.reserve(static_cast<std::size_t>(kClipSeconds / 0.02) + 16);
    double lastRaw = -1.0;
    auto nextFrame = start + kFrame;
    while (true) {
        std::this_thread::sleep_until(std::min(nextFrame, Steady::now() + std::chrono::milliseconds(1)));
        if (const double raw = music.RawTime(); raw != lastRaw) {
            run.steps.push_back({seconds(), raw});
            lastRaw = raw;
        }
        if (Steady::now() < nextFrame) {
            continue;
        }
        nextFrame += kFrame;
        advanceRealTime();
        if (!music.IsPlaying()) {
            break;
        }
        run.samples.push_back({engine::NanosToSeconds(realTime.Now()), music.Time(), music.RawTime()});
    }
    return run;
}

template <typename Point>
std::vector<Point> After(const std::vector<Point>& points, double seconds) {
    std::vector<Point> later;
    std::copy_if(points.begin(), points.end(), std::back_inserter(later),
                 [seconds](const Point& p) { return p.real > seconds; });
    return later;
}

void Report(const char* format, const Run& run) {
    const std::vector<Sample>& samples = run.samples;
    int backward = 0;
    double largestStep = 0.0;
    double largestStepAt = 0.0;
    double largestLaterStep = 0.0;
    for (std::size_t i = 1; i < samples.size(); ++i) {
        const double step = samples[i].clock - samples[i - 1].clock;
        backward += step < 0.0 ? 1 : 0;
        if (step > largestStep) {
            largestStep = step;
            largestStepAt = samples[i].real;
        }
        if (samples[i].real > kSettledAfter) {
            largestLaterStep = std::max(largestLaterStep, step);
        }
    }
    // The first second holds the start: SDL_mixer reports 0 until its decoder has read a
    // first block, then a whole block ahead (93 ms for WAV), and the clock jumps with it.
    const auto settled = After(samples, kSettledAfter);
    const auto settledSteps = After(run.steps, kSettledAfter);
    const Line clock = Fit(samples, &Sample::clock);
    const Line settledClock = Fit(settled, &Sample::clock);
    std::printf("%s: %zu frames, %d backward steps, largest step %.2f ms at %.2f s (%.2f ms after the first second)\n"
                "  clock RMS residual %.2f ms over the whole run, %.2f ms after the first second (slope %.5f)\n"
                "  after the first second: raw position %.2f ms RMS, device's own wander %.2f ms RMS (%zu steps),\n"
                "  clock smoothing error %.2f ms RMS\n",
                format, samples.size(), backward, largestStep * 1e3, largestStepAt, largestLaterStep * 1e3,
                clock.rmsResidual * 1e3, settledClock.rmsResidual * 1e3, settledClock.slope,
                Fit(settled, &Sample::raw).rmsResidual * 1e3, Fit(settledSteps, &Step::raw).rmsResidual * 1e3,
                settledSteps.size(), SmoothingError(settled, run.steps) * 1e3);
}

// The same tone as MP3, through the lame encoder; empty when lame is not there.
std::vector<std::byte> EncodeMp3(const std::vector<std::byte>& wav) {
    const auto dir = std::filesystem::temp_directory_path();
    const auto wavPath = dir / "beatroad-music-clock-bench.wav";
    const auto mp3Path = dir / "beatroad-music-clock-bench.mp3";
    std::ofstream(wavPath, std::ios::binary)
        .write(reinterpret_cast<const char*>(wav.data()), static_cast<std::streamsize>(wav.size()));
    const std::string command = "lame --quiet '" + wavPath.string() + "' '" + mp3Path.string() + "' 2>/dev/null";
    std::vector<std::byte> mp3;
    if (std::system(command.c_str()) == 0) {
        std::ifstream file(mp3Path, std::ios::binary);
        const std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        const auto view = std::as_bytes(std::span(bytes));
        mp3.assign(view.begin(), view.end());
    }
    std::filesystem::remove(wavPath);
    std::filesystem::remove(mp3Path);
    return mp3;
}

} // namespace

int main(int argc, char** argv) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    engine::SdlMixerBackend::Settings settings;
    if (argc > 1) {
        settings.bufferSamples = std::atoi(argv[1]);
    }
    engine::ManualClock realTime;
    auto backend = engine::SdlMixerBackend::Open(realTime, settings);
    if (!backend) {
        return 1;
    }
    engine::Audio audio(std::move(backend));
    std::printf("music clock on SDL_mixer, dummy driver, %d-sample buffers, a %.0f s clip, frames every %lld ms\n",
                settings.bufferSamples, kClipSeconds, static_cast<long long>(kFrame.count()));

    const std::vector<std::byte> wav = engine::WavWriter::Tone(kClipSeconds, 44100, 2);
    const auto wavClip = AudioClip::LoadMemory("tone.wav", wav);
    if (!wavClip.Ok()) {
        return 1;
    }
    Report("WAV", Play(audio, realTime, wavClip.clip));

    const std::vector<std::byte> mp3 = EncodeMp3(wav);
    if (mp3.empty()) {
        std::printf("MP3: skipped, no lame encoder\n");
        return 0;
    }
    const auto mp3Clip = AudioClip::LoadMemory("tone.mp3", mp3);
    if (!mp3Clip.Ok()) {
        return 1;
    }
    Report("MP3", Play(audio, realTime, mp3Clip.clip));
    return 0;
}
