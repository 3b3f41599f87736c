// REAL DEVICE TEST: the SDL_mixer backend on SDL's dummy driver (no sound card needed, no
// sound made). SDL_mixer mixes on its own thread at the device's rate, so these tests poll
// the backend against the steady clock and never sleep. The watchdog is ten seconds, far
// above what a pass takes, because a loaded CI machine can starve the mixer thread.
// The clips are a fraction of a second long.
#include "engine/audio/SdlMixerBackend.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/WavWriter.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <thread>

namespace engine {
namespace {

using Steady = std::chrono::steady_clock;

class SdlMixerOnTheDummyDriver : public testing::Test {
protected:
    SdlMixerOnTheDummyDriver() {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        auto backend = SdlMixerBackend::Open(clock_);
        EXPECT_NE(backend, nullptr);
        driver_ = backend ? backend->Driver() : "";
        audio_ = std::make_unique<Audio>(std::move(backend));
    }

    AudioClip Tone(double seconds) {
        auto loaded = AudioClip::LoadMemory("tone", WavWriter::Tone(seconds, 44100, 2));
        EXPECT_TRUE(loaded.Ok()) << loaded.error;
        return loaded.clip;
    }

    // Frames as the desktop host runs them: real time from the steady clock, then audio.
    // False when the watchdog ran out first.
    bool PollUntil(const std::function<bool()>& done, std::chrono::milliseconds watchdog = std::chrono::seconds(10)) {
        const auto deadline = Steady::now() + watchdog;
        while (!done()) {
            if (Steady::now() > deadline) {
                return false;
            }
            std::this_thread::yield();
            clock_.Advance(std::chrono::duration_cast<std::chrono::nanoseconds>(Steady::now() - start_).count() -
                           clock_.Now());
            audio_->Update(clock_);
        }
        return true;
    }

    ManualClock clock_;
    const Steady::time_point start_ = Steady::now();
    std::string driver_;
    std::unique_ptr<Audio> audio_;
};

TEST_F(SdlMixerOnTheDummyDriver, StreamsAClipToItsEndWithAMonotonicClock) {
    EXPECT_EQ(driver_, "dummy");
    AudioSource music(VoiceKind::Streaming, *audio_);
    music.SetClip(Tone(0.3));
    music.Play();
    ASSERT_TRUE(music.IsPlaying());

    double previous = 0.0;
    bool monotonic = true;
    double largestRaw = 0.0;
    ASSERT_TRUE(PollUntil([&] {
        monotonic = monotonic && music.Time() >= previous;
        previous = music.Time();
        largestRaw = std::max(largestRaw, music.RawTime());
        return !music.IsPlaying();
    })) << "the clip never ended";
    EXPECT_TRUE(monotonic);
    EXPECT_GT(largestRaw, 0.1);
    audio_->Update(clock_);
    EXPECT_EQ(music.Time(), 0.3);
}

TEST_F(SdlMixerOnTheDummyDriver, PauseFreezesTheMusicPosition) {
    AudioSource music(VoiceKind::Streaming, *audio_);
    music.SetClip(Tone(1.0));
    music.Play();
    ASSERT_TRUE(PollUntil([&] { return music.RawTime() > 0.05; }));
    music.Pause();
    const double paused = music.RawTime();
    const Nanos pausedAt = clock_.Now();
    ASSERT_TRUE(PollUntil([&] { return clock_.Now() - pausedAt > 100'000'000; })); // a few device buffers
    EXPECT_TRUE(music.IsPaused());
    EXPECT_EQ(music.RawTime(), paused);
    music.Resume();
    ASSERT_TRUE(PollUntil([&] { return music.RawTime() > paused; }));
}

TEST_F(SdlMixerOnTheDummyDriver, PlaysDecodedClipsAndOneShots) {
    LogCapture log;
    AudioSource speaker(VoiceKind::Effects, *audio_);
    const AudioClip clip = Tone(0.2);
    speaker.SetVolume(0.5f);
    speaker.SetClip(clip);
    speaker.Play();
    speaker.PlayOneShot(clip);
    speaker.PlayOneShot(clip, 0.5f);
    ASSERT_TRUE(speaker.IsPlaying());
    ASSERT_TRUE(PollUntil([&] { return !speaker.IsPlaying(); }));
    EXPECT_EQ(speaker.RawTime(), 0.2);
    EXPECT_FALSE(log.Contains(LogLevel::Error, "audio:"));
    EXPECT_FALSE(log.Contains(LogLevel::Warning, "audio:"));
}

TEST(SdlMixerBackendOpen, FallsBackToTheDummyDriverWhenNoDeviceOpens) {
    LogCapture log;
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    ManualClock clock;
    auto backend = SdlMixerBackend::Open(clock);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_NE(backend, nullptr);
    EXPECT_EQ(backend->Driver(), "dummy");
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "audio: no audio device ("));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "), using the dummy driver"));
}

} // namespace
} // namespace engine
