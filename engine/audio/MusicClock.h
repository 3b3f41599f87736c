#pragma once
// The smoothed position of a clip playback, in seconds into the clip: the music time the
// game reads (SoundManager's MusicTime is the music source's clock).
//
// The device reports positions in steps (a decoder block or a device buffer at a time:
// 23 ms for MP3 with 1024-sample buffers, 93 ms for WAV at 44.1 kHz). The clock runs on
// real time between those steps and is pulled towards the device's position a fraction of
// the gap each frame, so the level's clock neither stutters nor drifts from the music:
//   - while playing it never runs backwards (a looping clip wraps to 0 at its end);
//   - a gap of more than about two frames is closed at once, forwards only (after a stall
//     of the device, the clock waits for the music to catch up);
//   - it stands still while paused, goes to 0 when stopped or restarted, holds at the
//     clip's length once a clip that does not loop has finished, and never exceeds it.
// With a backend that reports exact positions (the null backend) it equals them.
//
// The delay (SetDelay, seconds) is how much later the listener hears a sample than the device
// plays it: the device's output latency plus the player's audio offset. Time() is the heard
// position, the device's minus the delay: negative for the first moments of a clip, and once a
// clip that does not loop has finished it runs on with real time until it too reaches the
// clip's length. A negative delay (heard early) never takes it past the length.
//
// The host calls Update once per frame with its real-time clock (Audio::Update does it for
// every source); reading Time() any number of times changes nothing. Main thread only.

#include "engine/audio/AudioBackend.h"
#include "engine/time/Clock.h"

namespace engine {

class MusicClock {
public:
    // What the backend says about the clip playback this frame.
    struct Reading {
        VoiceState state = VoiceState::Stopped;
        double position = 0.0; // seconds, as the backend reports it
        double length = 0.0;   // seconds, the clip's length
        bool loop = false;
    };

    // How far the clock's error to the device position shrinks: by 1 - exp(-dt / this) in a
    // frame of dt seconds (so the same whatever the frame rate).
    static constexpr double kSmoothingSeconds = 0.5;
    // A gap this small is no error: the device's position is taken as it is (exact
    // positions stay exact instead of collecting rounding).
    static constexpr double kSameSeconds = 1e-6;
    // The shortest frame assumed when deciding that a gap is too large to smooth.
    static constexpr double kShortestFrameSeconds = 1.0 / 60.0;

    // A new clip, Play or Stop: back to 0; the device's next position is taken as it is.
    void Restart();
    void Update(const Clock& realTime, const Reading& reading);
    void SetDelay(double seconds) { delay_ = seconds; }
    double Delay() const { return delay_; }

    double Time() const { return heard_; } // seconds into the clip, as heard
    // The replay of a recorded run sets the (heard) time the recording read in this frame; the
    // next Update follows the device again from its own state.
    void Hold(double seconds) {
        heard_ = seconds;
        time_ = seconds + delay_;
    }

private:
    void Follow(const Reading& reading, double frameSeconds);

    void Hear(const Reading& reading);

    double time_ = 0.0;
    double heard_ = 0.0;
    double delay_ = 0.0;
    double lastPosition_ = 0.0; // the device's position at the last change
    double lastStep_ = 0.0;     // size of that change
    double sinceStep_ = 0.0;    // seconds played since that change
    bool restarted_ = true;     // the first position after a restart is taken as it is
    Nanos lastUpdate_ = 0;
    bool updated_ = false;
};

} // namespace engine
