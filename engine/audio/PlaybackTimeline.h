#pragma once
// Where a sound is in its clip, counted in integer nanoseconds on the host's real-time
// clock: started, paused, resumed, stopped, finished after its length unless it loops.
// Nothing is stored per frame; the state is worked out from the clock's Now() when asked,
// so it changes only when the host advances the clock. Used by the null backend for every
// sound and by the SDL_mixer backend for the positions of decoded clips, which SDL_mixer
// does not report.

#include "engine/audio/AudioBackend.h"
#include "engine/time/Clock.h"

namespace engine {

class PlaybackTimeline {
public:
    void Start(Nanos now, Nanos length, bool loop);
    void Pause(Nanos now);  // while playing
    void Resume(Nanos now); // while paused
    void Stop();

    VoiceState State(Nanos now) const;
    double Position(Nanos now) const; // seconds into the clip

private:
    enum class Run { Stopped, Running, Paused };

    Nanos Elapsed(Nanos now) const;

    Run run_ = Run::Stopped;
    Nanos origin_ = 0; // clock time at which the clip would have started had it never paused
    Nanos pausedAt_ = 0;
    Nanos length_ = 0;
    bool loop_ = false;
};

} // namespace engine
