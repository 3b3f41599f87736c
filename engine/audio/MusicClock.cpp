#include "engine/audio/MusicClock.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Arithmetic on positions in a clip: plain for a clip that ends, modulo the length for a
// looping one (where 0.01 s is just after length - 0.01 s).
struct ClipSpan {
    double length;
    bool loop;

    // b to a, the short way round when looping.
    double Difference(double a, double b) const {
        const double d = a - b;
        if (!loop) {
            return d;
        }
        return std::remainder(d, length); // in [-length/2, length/2]
    }

    double Advance(double from, double by) const {
        const double to = from + by;
        if (!loop) {
            return std::min(to, length);
        }
        const double wrapped = std::fmod(to, length);
        return wrapped < 0.0 ? wrapped + length : wrapped;
    }
};

} // namespace

void MusicClock::Restart() {
    time_ = 0.0;
    heard_ = -delay_;
    lastPosition_ = 0.0;
    lastStep_ = 0.0;
    sinceStep_ = 0.0;
    restarted_ = true;
}

void MusicClock::Update(const Clock& realTime, const Reading& reading) {
    const Nanos now = realTime.Now();
    const double frameSeconds = updated_ ? NanosToSeconds(now - lastUpdate_) : 0.0;
    lastUpdate_ = now;
    updated_ = true;

    switch (reading.state) {
    case VoiceState::Stopped: Restart(); return;
    case VoiceState::Paused: return;
    case VoiceState::Finished:
        time_ = reading.length;
        // The last samples are still on their way to the listener.
        heard_ = std::min(reading.length, std::max(heard_ + frameSeconds, time_ - delay_));
        return;
    case VoiceState::Playing:
        Follow(reading, frameSeconds);
        Hear(reading);
        return;
    }
}

void MusicClock::Hear(const Reading& reading) {
    const double heard = time_ - delay_;
    if (!(reading.length > 0.0)) {
        heard_ = heard;
    } else if (reading.loop) {
        heard_ = ClipSpan{reading.length, true}.Advance(heard, 0.0); // a looping clip wraps
    } else {
        heard_ = std::min(heard, reading.length);
    }
}

void MusicClock::Follow(const Reading& reading, double frameSeconds) {
    if (!(reading.length > 0.0)) {
        time_ = 0.0;
        return;
    }
    const ClipSpan span{reading.length, reading.loop};

    // The device's position is stale between its steps: extrapolate it with the time played
    // since it last moved, at most by one step (a stalled device is not run ahead of).
    if (reading.position != lastPosition_) {
        lastStep_ = std::max(span.Difference(reading.position, lastPosition_), 0.0);
        lastPosition_ = reading.position;
        sinceStep_ = 0.0;
    } else {
        sinceStep_ += frameSeconds;
    }
    const double target = span.Advance(reading.position, std::min(sinceStep_, lastStep_));

    const double predicted = span.Advance(time_, frameSeconds);
    const double gap = span.Difference(target, predicted);
    const double snapGap = 2.0 * std::max(frameSeconds, kShortestFrameSeconds);
    const bool takeTarget = restarted_ || std::abs(gap) <= kSameSeconds || std::abs(gap) > snapGap;
    restarted_ = false;
    const double next =
        takeTarget ? target : span.Advance(predicted, gap * (1.0 - std::exp(-frameSeconds / kSmoothingSeconds)));
    if (span.Difference(next, time_) >= 0.0) {
        time_ = next;
    }
}

} // namespace engine
