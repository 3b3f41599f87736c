/*
 * Derives state and position from a start time, the clip's length and the caller's clock reading.
 * Pausing freezes the reading and resuming shifts the start, so the other methods need no record
 * of pauses.
 */
#include "engine/audio/PlaybackTimeline.h"

#include "engine/core/Assert.h"

namespace engine {

void PlaybackTimeline::Start(Nanos now, Nanos length, bool loop) {
    BR_ASSERT(length > 0, "a clip to play has a positive length");
    run_ = Run::Running;
    origin_ = now;
    length_ = length;
    loop_ = loop;
}

void PlaybackTimeline::Pause(Nanos now) {
    // Asking State rather than run_ keeps a clip that has already finished from being paused.
    if (State(now) == VoiceState::Playing) {
        run_ = Run::Paused;
        pausedAt_ = now;
    }
}

void PlaybackTimeline::Resume(Nanos now) {
    if (State(now) == VoiceState::Paused) {
        // Started at 0 s, paused at 2 s and resumed at 5 s, the origin becomes 3 s, so playback
        // continues from 2 s.
        origin_ += now - pausedAt_;
        run_ = Run::Running;
    }
}

void PlaybackTimeline::Stop() { run_ = Run::Stopped; }

Nanos PlaybackTimeline::Elapsed(Nanos now) const { return (run_ == Run::Paused ? pausedAt_ : now) - origin_; }

VoiceState PlaybackTimeline::State(Nanos now) const {
    if (run_ == Run::Stopped) {
        return VoiceState::Stopped;
    }
    if (!loop_ && Elapsed(now) >= length_) {
        return VoiceState::Finished;
    }
    return run_ == Run::Paused ? VoiceState::Paused : VoiceState::Playing;
}

double PlaybackTimeline::Position(Nanos now) const {
    switch (State(now)) {
    case VoiceState::Stopped: return 0.0;
    case VoiceState::Finished: return NanosToSeconds(length_);
    case VoiceState::Playing:
    case VoiceState::Paused: break;
    }
    const Nanos elapsed = Elapsed(now);
    return NanosToSeconds(loop_ ? elapsed % length_ : elapsed);
}

} // namespace engine
