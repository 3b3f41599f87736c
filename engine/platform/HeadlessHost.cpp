/*
 * Drives the engine on a simulated clock: the stepping methods choose a real time and hand it to
 * RunFrameAt, which runs the frame and counts it. Frame times are computed from a base time and
 * base frame, which move together whenever the rate or the rhythm changes.
 */
#include "engine/platform/HeadlessHost.h"

#include "engine/audio/Audio.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Assert.h"
#include "engine/core/Random.h"
#include "engine/store/MemoryStore.h"

#include <chrono>
#include <cmath>

namespace engine {

HeadlessHost::HeadlessHost(Options options) {
    SetFramesPerSecond(options.framesPerSecond);
    Random::Seed(options.seed);
    engine_.GetInput().SetScreenSize(options.screenSize);
    engine_.SetStore(std::make_unique<MemoryStore>());
    engine_.SetAudio(std::make_unique<Audio>(std::make_unique<NullAudioBackend>(engine_.Time().RealClock())));
    auto analytics = std::make_unique<RecordingAnalytics>();
    // The engine takes ownership, so the plain pointer is kept before the move; it is valid only
    // while this service stays installed.
    analytics_ = analytics.get();
    engine_.SetAnalytics(std::move(analytics));
    auto haptics = std::make_unique<RecordingHaptics>();
    haptics_ = haptics.get();
    engine_.SetHaptics(std::move(haptics));
    auto urls = std::make_unique<RecordingUrlOpener>();
    urls_ = urls.get();
    engine_.SetUrlOpener(std::move(urls));
    auto locale = std::make_unique<FixedSystemLocale>();
    locale_ = locale.get();
    engine_.SetSystemLocale(std::move(locale));
}

void HeadlessHost::SetFramesPerSecond(double framesPerSecond) {
    BR_ASSERT(framesPerSecond > 0, "a headless host needs a positive frame rate");
    stepNanos_ = static_cast<double>(kNanosPerSecond) / framesPerSecond;
    // Rebasing here keeps a new rate from reinterpreting the frames already run at the old one.
    stepBase_ = realNow_;
    stepBaseFrame_ = frames_;
}

void HeadlessHost::Step(int frames) {
    for (int i = 0; i < frames; ++i) RunFrameAt(NextStepTime());
}

Nanos HeadlessHost::NextStepTime() const {
    // Rounding once per frame number avoids drift: at 60 frames per second the third frame lands
    // on 50,000,000 ns, while adding a rounded 16,666,667 three times gives 50,000,001.
    return stepBase_ + std::llround(static_cast<double>(frames_ + 1 - stepBaseFrame_) * stepNanos_);
}

void HeadlessHost::StepBy(Nanos delta) {
    BR_ASSERT(delta > 0, "a frame must advance real time");
    RunFrameAt(realNow_ + delta);
    // The odd step becomes the new base, so the next Step comes one full step after it.
    stepBase_ = realNow_;
    stepBaseFrame_ = frames_;
}

void HeadlessHost::RunFrameAt(Nanos realNow) {
    // Downloads run on real time: while one is under way, a frame waits for the network up to
    // a real frame's time, so stepped frames cannot outrun a server (a level's loading never
    // ends before its downloads really did).
    if (engine_.Http().ActiveCount() > 0)
        engine_.Http().WaitForActivity(std::chrono::milliseconds(std::llround(stepNanos_ / 1e6)));
    realNow_ = realNow;
    engine_.RunFrame(realNow_);
    ++frames_;
    // Queued after the frame, the release is applied at the start of the next one, so the pointer
    // stays down for one whole frame.
    if (releaseAfterFrame_) {
        releaseAfterFrame_ = false;
        engine_.GetInput().QueuePointerUp(releasePosition_);
    }
}

bool HeadlessHost::StepUntil(const std::function<bool()>& predicate, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        // Stepping comes first, so one frame runs even if the predicate already holds.
        Step();
        if (predicate()) return true;
    }
    return false;
}

void HeadlessHost::StepSeconds(double seconds) {
    Nanos end = realNow_ + SecondsToNanos(seconds);
    while (realNow_ < end) Step();
}

void HeadlessHost::Tap(Vector2 position) {
    engine_.GetInput().QueuePointerDown(position);
    releaseAfterFrame_ = true;
    releasePosition_ = position;
}

} // namespace engine
