/*
 * Starts each frame by deriving the steps of app and game time from the host's real time.
 */
#include "engine/time/FrameTime.h"

#include "engine/core/Assert.h"

#include <cmath>

namespace engine {

void FrameTime::SetTimeScale(float scale) {
    BR_ASSERT(scale >= 0 && std::isfinite(scale), "the time scale is a finite value of 0 or more");
    timeScale_ = scale;
}

void FrameTime::BeginFrame(Nanos realNow) {
    BR_ASSERT(realNow >= real_.Now(), "real time never runs backwards");
    Nanos realDelta = realNow - real_.Now();
    real_.Advance(realDelta);
    const Nanos appDelta = suspended_ ? 0 : realDelta;
    app_.Advance(appDelta);
    // Rounded to whole nanoseconds: at scale 0.5 a step of 16,666,667 becomes 8,333,334.
    game_.Advance(static_cast<Nanos>(std::llround(static_cast<double>(appDelta) * timeScale_)));
    ++frameCount_;
}

} // namespace engine
