/*
 * Drives a loading bar in two halves. Invoke queues the steps on the timer and tweens the first
 * half; the tween's completion starts the WaitForAd routine, which fills the second half and ends
 * with the caller's callback. The delayed callbacks reach the component through a handle, so they
 * do nothing once it is gone.
 */
#include "game/menu/FakeLoading.h"

#include "game/common/Strings.h"
#include "game/common/Timer.h"

#include "engine/audio/Audio.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/routine/RoutineRunner.h"
#include "engine/time/FrameTime.h"
#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <cmath>

namespace game {
namespace {

// Frame steps summed as floats drift by a few ulps: 420 steps of 1/60 s may give 6.99999 s.
constexpr float kWaitEpsilon = 1e-4f;

} // namespace

bool FakeLoading::AudioLockedUntilGesture() {
    engine::Audio* audio = engine::Service<engine::Audio>::TryGet();
    return audio && audio->Backend().IsLockedUntilGesture();
}

int FakeLoading::RoundPercent(float value) { return static_cast<int>(std::lround(value)); }

void FakeLoading::Invoke(float time, engine::Action onComplete) {
    const size_t steps = sequence.size();
    engine::Handle<FakeLoading> self(this);
    const engine::Object* owner = &GetGameObject();
    for (size_t i = 0; i < steps; ++i)
        Timer::DelayedCall(
            static_cast<float>(i + 1) * time,
            [self, i] {
                FakeLoading* loading = self.Get();
                // The index is tested again because the list can have changed since the steps were
                // counted.
                if (loading && i < loading->sequence.size() && loading->sequence[i]) loading->sequence[i]();
            },
            false, owner);
    const float total = static_cast<float>(steps) * time;
    // Falls due together with the last step, so it is registered after it: for 3 steps of 1 s both
    // are due at 3 s.
    Timer::DelayedCall(
        total,
        [self] {
            if (FakeLoading* loading = self.Get()) loading->sequence.clear();
        },
        false, owner);

    // A capture is const inside a lambda that is not mutable; behind a shared pointer the action
    // can still be moved out.
    auto complete = std::make_shared<engine::Action>(std::move(onComplete));
    engine::Tweens()
        .Value(0, max.x * 0.5f, total,
               [self](float width) {
                   if (FakeLoading* loading = self.Get()) loading->ShowFirstHalf(width);
               })
        .SetEase(engine::Ease::InOutQuad)
        .SetTarget(GetGameObject())
        .OnComplete([self, complete] {
            if (FakeLoading* loading = self.Get())
                engine::StartRoutine(*loading, loading->WaitForAd(std::move(*complete)));
        });
}

void FakeLoading::ShowFirstHalf(float width) { ShowBar(width, RoundPercent(width / max.x * 100)); }

// With max.x 800 and x 3.5, blend is 0.5, the bar is 400 + 400 * 0.5 = 600 wide and the label
// shows 75%. The clamp keeps a late frame from pushing the bar past max.x.
void FakeLoading::ShowAdWait(float x) {
    const float blend = std::clamp(x / AdWaitSeconds, 0.0f, 1.0f);
    const float half = max.x * 0.5f;
    ShowBar(half + (max.x - half) * blend, RoundPercent(50 + x / AdWaitSeconds * 50));
}

void FakeLoading::ShowBar(float width, int shownPercent) {
    if (sr) sr->SetSizeDelta({width, max.y});
    if (percent) percent->SetText(Strings::Format("common.percent", shownPercent));
}

// onComplete is taken by value so that it lives in the routine's frame across the waits.
engine::Routine FakeLoading::WaitForAd(engine::Action onComplete) {
    float x = 0;
    for (;;) {
        x += engine::Time().DeltaTime();
        ShowAdWait(x);
        if (adReady && adReady()) break;
        co_await engine::WaitNextFrame();
        if (x >= AdWaitSeconds - kWaitEpsilon) break;
    }
    // A browser plays no sound before the player touches the page: the menu's music and the
    // tutorial's level wait for that touch, which unlocks the audio.
    if (AudioLockedUntilGesture()) {
        if (percent) percent->SetText(Strings::Get(TapToStartKey));
        while (AudioLockedUntilGesture()) co_await engine::WaitNextFrame();
    }
    if (onComplete) onComplete();
}

} // namespace game
