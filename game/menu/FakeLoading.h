#pragma once
// The menu's timed loading screen, run once per run of the app. Invoke(time, onComplete) runs
// the steps of `sequence`, one per slot of `time` seconds (real time, through the timer's
// delayed calls), while the bar `sr` grows to half of its full width `max.x` with in-out
// quadratic easing over all the slots (game time, the tweening library's default) and the
// label `percent` runs from "0%" to "50%". Then it waits for an app-open ad: each frame adds
// the frame's game-time step to x, the label runs from "50%" towards "100%" and the bar to its
// full width over AdWaitSeconds; it ends on the first check that finds an ad ready (the same
// step, when one is ready at once) or on the first frame at which x has reached AdWaitSeconds.
// While the audio is locked until a gesture (a browser before the first touch), the label
// then reads "Tap to start" and the screen waits for the audio to unlock. Then it runs
// onComplete once. Bar and label sizes are canvas units. Main thread only.

#include "engine/core/Component.h"
#include "engine/core/SmallFunction.h"
#include "engine/core/Vector2.h"
#include "engine/routine/Routine.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <functional>
#include <string_view>
#include <vector>

namespace game {

class FakeLoading : public engine::Component {
public:
    static constexpr float AdWaitSeconds = 7;
    static constexpr std::string_view TapToStartKey = "loading.tapToStart"; // in the string table

    std::vector<engine::Action> sequence; // filled before Invoke; emptied after the last slot
    engine::RectTransform* sr = nullptr;  // the bar; its width shows the progress
    engine::Vector2 max{800, 44};         // x: the bar's full width; y: its height, kept
    engine::Text* percent = nullptr;
    // Whether an app-open ad is ready; set by the scene (the app-open ads' readiness). Unset,
    // the wait always lasts AdWaitSeconds.
    std::function<bool()> adReady;

    void Invoke(float time, engine::Action onComplete);

    // "50%" at half width; halves round away from zero.
    static int RoundPercent(float value);

private:
    static bool AudioLockedUntilGesture();
    void ShowFirstHalf(float width);
    void ShowAdWait(float x);
    void ShowBar(float width, int shownPercent);
    engine::Routine WaitForAd(engine::Action onComplete);
};

} // namespace game
