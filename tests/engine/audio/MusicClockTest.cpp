// MusicClock against a device that reports its position the way SDL_mixer does: in steps
// (one device buffer or decoder block at a time), a little early or late, on a device
// clock that may run faster than real time.
#include "engine/audio/MusicClock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <random>

namespace engine {
namespace {

struct DeviceModel {
    const char* name;
    double step;         // seconds between position reports
    double rate;         // device seconds per real second
    double reportJitter; // a report comes up to this many seconds late
    double frame;        // seconds per host frame
    double frameJitter;  // ± seconds on each frame
};

void PrintTo(const DeviceModel& model, std::ostream* out) { *out << model.name; }

// Plays one clip on a modelled device and steps host frames; the clock reads what a
// backend would report.
class Harness {
public:
    Harness(const DeviceModel& model, double length, bool loop)
        : model_(model), length_(length), loop_(loop), rng_(7) {}

    void Frame() {
        std::uniform_real_distribution<double> frameJitter(-model_.frameJitter, model_.frameJitter);
        const double dt = model_.frame + frameJitter(rng_);
        clock_.Advance(SecondsToNanos(dt));
        lastFrame_ = dt;
        if (state_ == VoiceState::Playing) {
            AdvanceDevice(dt * model_.rate);
        }
        music_.Update(clock_, MusicClock::Reading{state_, reported_, length_, loop_});
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            Frame();
        }
    }

    void Pause() { state_ = VoiceState::Paused; }
    void Resume() { state_ = VoiceState::Playing; }
    void Stall() { stalled_ = true; }
    void Unstall() { stalled_ = false; }
    void JumpDevice(double seconds) {
        truePosition_ += seconds;
        reported_ = truePosition_;
        nextReport_ = truePosition_ + model_.step;
    }
    void NewClip() {
        music_.Restart();
        truePosition_ = reported_ = 0.0;
        nextReport_ = model_.step;
        state_ = VoiceState::Playing;
    }

    double Time() const { return music_.Time(); }
    double TruePosition() const { return truePosition_; }
    double LastFrame() const { return lastFrame_; }
    VoiceState State() const { return state_; }

private:
    void AdvanceDevice(double deviceSeconds) {
        if (stalled_) {
            return;
        }
        truePosition_ += deviceSeconds;
        std::uniform_real_distribution<double> late(0.0, model_.reportJitter);
        while (truePosition_ >= nextReport_ + late(rng_)) {
            reported_ = nextReport_;
            nextReport_ += model_.step;
        }
        if (!loop_ && truePosition_ >= length_) {
            truePosition_ = reported_ = length_;
            state_ = VoiceState::Finished;
        }
        if (loop_ && truePosition_ >= length_) {
            truePosition_ -= length_;
            nextReport_ -= length_;
            reported_ = std::max(0.0, reported_ - length_);
        }
    }

    DeviceModel model_;
    double length_;
    bool loop_;
    std::mt19937 rng_;
    ManualClock clock_;
    MusicClock music_;
    VoiceState state_ = VoiceState::Playing;
    bool stalled_ = false;
    double truePosition_ = 0.0;
    double reported_ = 0.0;
    double nextReport_ = 0.0;
    double lastFrame_ = 0.0;
};

class MusicClockFollows : public testing::TestWithParam<DeviceModel> {};

// Smooth: each frame moves the clock by about the frame's length (following the reports
// directly would move it by 0 or by a whole step). Close: it stays within about a frame of
// where the device really is, though the reports lag by up to a whole step. Monotonic.
TEST_P(MusicClockFollows, SmoothlyCloselyAndNeverBackwards) {
    const DeviceModel model = GetParam();
    Harness run(model, 60.0, false);
    double previous = 0.0;
    double worstStepError = 0.0;
    double worstLag = 0.0;
    for (int frame = 0; frame < static_cast<int>(20.0 / model.frame); ++frame) {
        run.Frame();
        const double advance = run.Time() - previous;
        ASSERT_GE(advance, 0.0) << "backwards at frame " << frame;
        previous = run.Time();
        if (frame * model.frame > 1.0) { // after the first second
            worstStepError = std::max(worstStepError, std::abs(advance - run.LastFrame() * model.rate));
            worstLag = std::max(worstLag, std::abs(run.TruePosition() - run.Time()));
        }
    }
    EXPECT_LT(worstStepError, 0.15 * model.frame) << model.name;
    EXPECT_LT(worstLag, model.frame + model.reportJitter + 0.002) << model.name;
}

INSTANTIATE_TEST_SUITE_P(
    Devices, MusicClockFollows,
    testing::Values(DeviceModel{"Mp3BuffersAt60Fps", 1024.0 / 44100, 1.0, 0.0, 1.0 / 60, 0.0},
                    DeviceModel{"WavBlocksAt60Fps", 4096.0 / 44100, 1.0, 0.0, 1.0 / 60, 0.0},
                    DeviceModel{"DummyDriverRunsFast", 1024.0 / 44100, 1.006, 0.002, 1.0 / 60, 0.0},
                    DeviceModel{"JitteryReportsAndFrames", 1024.0 / 44100, 1.0, 0.004, 1.0 / 60, 0.003},
                    DeviceModel{"Buffers2048At60Fps", 2048.0 / 44100, 1.0, 0.002, 1.0 / 60, 0.002},
                    DeviceModel{"At30Fps", 1024.0 / 44100, 1.0, 0.002, 1.0 / 30, 0.0},
                    DeviceModel{"At144Fps", 1024.0 / 44100, 1.0, 0.002, 1.0 / 144, 0.0}),
    [](const auto& param) { return std::string(param.param.name); });

constexpr DeviceModel kMp3{"Mp3", 1024.0 / 44100, 1.0, 0.002, 1.0 / 60, 0.001};

TEST(MusicClock, StandsStillWhilePausedAndGoesOnFromThere) {
    Harness run(kMp3, 60.0, false);
    run.Frames(120);
    run.Pause();
    run.Frame();
    const double paused = run.Time();
    for (int i = 0; i < 90; ++i) {
        run.Frame();
        ASSERT_EQ(run.Time(), paused);
    }
    run.Resume();
    double previous = paused;
    for (int i = 0; i < 120; ++i) {
        run.Frame();
        ASSERT_GE(run.Time(), previous);
        ASSERT_LT(run.Time() - previous, 2 * run.LastFrame()); // no jump on resume
        previous = run.Time();
    }
    EXPECT_NEAR(run.Time(), run.TruePosition(), kMp3.step + kMp3.frame);
}

TEST(MusicClock, RestartsAtZeroForANewClip) {
    Harness run(kMp3, 60.0, false);
    run.Frames(300);
    ASSERT_GT(run.Time(), 4.0);
    run.NewClip();
    EXPECT_EQ(run.Time(), 0.0);
    double previous = 0.0;
    for (int i = 0; i < 60; ++i) {
        run.Frame();
        ASSERT_GE(run.Time(), previous);
        previous = run.Time();
    }
    EXPECT_NEAR(run.Time(), run.TruePosition(), kMp3.step + kMp3.frame);
}

TEST(MusicClock, NeverExceedsTheLengthAndHoldsItOnceFinished) {
    constexpr double kLength = 3.0;
    Harness run(kMp3, kLength, false);
    while (run.State() == VoiceState::Playing) {
        run.Frame();
        ASSERT_LE(run.Time(), kLength);
    }
    EXPECT_EQ(run.Time(), kLength);
    run.Frames(30);
    EXPECT_EQ(run.Time(), kLength);
}

TEST(MusicClock, ALoopingClipWrapsOncePerLapAndIsMonotonicBetween) {
    constexpr double kLength = 2.0;
    Harness run(kMp3, kLength, true);
    int wraps = 0;
    double previous = 0.0;
    for (int i = 0; i < 60 * 7; ++i) { // 7 s: 3 laps and a half
        run.Frame();
        ASSERT_LT(run.Time(), kLength);
        if (run.Time() < previous) {
            ++wraps;
            EXPECT_GT(previous, kLength - 0.05);
            EXPECT_LT(run.Time(), 0.05);
        }
        previous = run.Time();
    }
    EXPECT_EQ(wraps, 3);
}

TEST(MusicClock, WaitsForAStalledDeviceInsteadOfRunningAhead) {
    Harness run(kMp3, 60.0, false);
    run.Frames(120);
    run.Stall();
    run.Frames(30); // half a second without a new position
    // It runs on past the last report by at most a step (the report is stale by up to one)
    // and two frames (the largest gap it smooths), then waits: not half a second ahead.
    EXPECT_LT(run.Time() - run.TruePosition(), kMp3.step + 2 * kMp3.frame + kMp3.reportJitter);
    const double waited = run.Time();
    run.Unstall();
    double previous = waited;
    for (int i = 0; i < 60; ++i) {
        run.Frame();
        ASSERT_GE(run.Time(), previous);
        previous = run.Time();
    }
    EXPECT_NEAR(run.Time(), run.TruePosition(), kMp3.step + kMp3.frame);
}

TEST(MusicClock, JumpsAheadWhenTheDeviceDoes) {
    Harness run(kMp3, 60.0, false);
    run.Frames(60);
    run.JumpDevice(0.5);
    run.Frame();
    EXPECT_NEAR(run.Time(), run.TruePosition(), kMp3.step + kMp3.frame);
}

TEST(MusicClock, EqualsAnExactDevicePosition) {
    ManualClock clock;
    MusicClock music;
    for (int frame = 1; frame <= 600; ++frame) {
        clock.Advance(kNanosPerSecond / 60);
        const double exact = NanosToSeconds(clock.Now());
        music.Update(clock, MusicClock::Reading{VoiceState::Playing, exact, 60.0, false});
        ASSERT_EQ(music.Time(), exact) << "frame " << frame;
    }
}

TEST(MusicClock, ReadingDoesNotChangeIt) {
    Harness run(kMp3, 60.0, false);
    run.Frames(10);
    const double once = run.Time();
    EXPECT_EQ(run.Time(), once);
    EXPECT_EQ(run.Time(), once);
}

} // namespace
} // namespace engine
