#pragma once
// Runs the engine with no window: a manual real-time clock advanced by a fixed step per frame
// (1/60 s unless told otherwise), injected input, an in-memory store (replace it with
// GetEngine().SetStore to run on a real file), null audio whose music position follows the
// real-time clock exactly, analytics, haptics and an address opener that record, and a system
// locale the test sets (English unless told otherwise).
// Tests and tools drive it with Step(n) and StepUntil(predicate, maxFrames) and never sleep.

#include "engine/platform/Analytics.h"
#include "engine/platform/Engine.h"
#include "engine/platform/Haptics.h"
#include "engine/platform/SystemLocale.h"
#include "engine/platform/UrlOpener.h"

#include <functional>
#include <memory>

namespace engine {

class HeadlessHost {
public:
    struct Options {
        double framesPerSecond = 60;    // real time per frame = 1 / framesPerSecond
        uint32_t seed = 1;              // engine::Random
        Vector2 screenSize{1080, 1920}; // pixels
    };

    HeadlessHost() : HeadlessHost(Options{}) {}
    explicit HeadlessHost(Options options);

    Engine& GetEngine() { return engine_; }
    Input& GetInput() { return engine_.GetInput(); }
    Scene& GetScene() { return engine_.GetScene(); }
    // The platform services of a headless run record what they are asked.
    RecordingAnalytics& Analytics() { return *analytics_; }
    RecordingHaptics& Haptics() { return *haptics_; }
    RecordingUrlOpener& Urls() { return *urls_; }
    FixedSystemLocale& Locale() { return *locale_; }

    // Frame k (from 0) runs at real time (k + 1) / framesPerSecond, computed from the frame
    // count so that steps never drift; every frame, the first included, advances one step.
    void Step(int frames = 1);
    // Steps until the predicate holds after a frame; false when it still fails after
    // maxFrames (the test's watchdog).
    bool StepUntil(const std::function<bool()>& predicate, int maxFrames);
    // Steps frames covering at least `seconds` of real time.
    void StepSeconds(double seconds);
    // One frame that advances real time by `delta` (a recorded frame's step); Step goes on
    // at the frame rate from there.
    void StepBy(Nanos delta);
    // The real time the next Step would run its frame at.
    Nanos NextStepTime() const;

    void SetFramesPerSecond(double framesPerSecond);
    int64_t FramesRun() const { return frames_; }
    Nanos RealNow() const { return realNow_; }

    // A tap: pointer down in the next frame, up in the one after.
    void Tap(Vector2 position);

private:
    void RunFrameAt(Nanos realNow);

    Engine engine_;
    RecordingAnalytics* analytics_;
    RecordingHaptics* haptics_;
    RecordingUrlOpener* urls_;
    FixedSystemLocale* locale_;
    double stepNanos_;
    Nanos stepBase_ = 0;        // real time when the step was last set
    int64_t stepBaseFrame_ = 0; // frames run when the step was last set
    Nanos realNow_ = 0;
    int64_t frames_ = 0;
    bool releaseAfterFrame_ = false;
    Vector2 releasePosition_;
};

} // namespace engine
