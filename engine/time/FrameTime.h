#pragma once
// The frame clocks, counted in integer nanoseconds; they only change when the host starts a
// frame.
//   real time  the host's clock (a steady clock on the desktop, a manual clock advanced by a
//              fixed step in headless runs). It never stops: the ad screen, the ad networks,
//              the audio backends and the wall clock follow it.
//   app time   real time while the app runs in front: it stands still while a full-screen ad
//              suspends the app, so that nothing the game timed on real seconds happens
//              behind the ad (the timer's delayed calls, real-time routine waits, unscaled
//              tweens), and each goes on with the time it had left when the ad closes.
//   game time  app time × the time scale, so a time scale of 0 freezes it (the pause popup);
//              tweens, routine waits and per-frame movement read it.

#include "engine/core/Service.h"
#include "engine/time/Clock.h"

#include <cstdint>

namespace engine {

class FrameTime {
public:
    // Game time, seconds.
    float DeltaTime() const { return game_.DeltaSeconds(); }
    double TimeSinceStart() const { return game_.Seconds(); }
    // App time (real time that stands still behind a full-screen ad), seconds.
    float UnscaledDeltaTime() const { return app_.DeltaSeconds(); }
    double RealtimeSinceStartup() const { return app_.Seconds(); }

    const Clock& GameClock() const { return game_; }
    const Clock& AppClock() const { return app_; }
    const Clock& RealClock() const { return real_; }

    // Index of the running frame: 0 during the first frame.
    int64_t FrameCount() const { return frameCount_; }

    float TimeScale() const { return timeScale_; }
    void SetTimeScale(float scale);

    // Frames per second the desktop host aims for (0: as fast as it can, or as the display's
    // refresh allows with vsync); headless hosts ignore it.
    int TargetFrameRate() const { return targetFrameRate_; }
    void SetTargetFrameRate(int framesPerSecond) { targetFrameRate_ = framesPerSecond; }
    // Whether the desktop host waits for the display's refresh to show a frame.
    bool Vsync() const { return vsync_; }
    void SetVsync(bool on) { vsync_ = on; }

    // While suspended (a full-screen ad covers the app) app time and game time stand still
    // whatever the time scale; the time scale itself is kept. Real time goes on.
    void SetSuspended(bool suspended) { suspended_ = suspended; }

    // Host only: starts a frame whose real time is `realNow` (never earlier than the last).
    void BeginFrame(Nanos realNow);

private:
    ManualClock real_;
    ManualClock app_;
    ManualClock game_;
    int64_t frameCount_ = -1;
    float timeScale_ = 1;
    bool suspended_ = false;
    int targetFrameRate_ = 60;
    bool vsync_ = true;
};

inline FrameTime& Time() { return Service<FrameTime>::Get(); }

} // namespace engine
