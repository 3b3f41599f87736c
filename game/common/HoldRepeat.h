#pragma once
// Repeats a button's action while it is held, quicker and in bigger steps the longer it is
// held, so that a setting with a fine step still crosses its whole range in a few seconds. A
// press held on the button (not dragged off it) for DelaySeconds of app time starts the
// repeats; repeat n comes IntervalAfter(n) after the one before and moves StepAfter(n) steps
// (1 at first, then 5, then 10). A tap runs the button's click as always; the click at the
// release of a press that repeated is swallowed (TakeClick). Sits on the button's object; the
// scene builder sets `onRepeat` and guards its click listener with TakeClick. Main thread only.

#include "engine/core/Component.h"

#include <functional>

namespace engine {
class Button;
}

namespace game {

class HoldRepeat : public engine::Component {
public:
    static constexpr float DelaySeconds = 0.4f;

    std::function<void(int steps)> onRepeat;

    // For the button's click listener: false when the press that ends in this click repeated.
    bool TakeClick();

    // Seconds from repeat n - 1 (the press, for n = 0) to repeat n: shrinking to 1/30 s.
    static float IntervalAfter(int repeats);
    // Steps moved by repeat n.
    static int StepAfter(int repeats);

    void Update() override;

private:
    bool HeldOnButton() const;

    bool held_ = false;
    bool repeated_ = false;
    int clickGraceFrames_ = 0; // frames after a repeating press in which its click is swallowed
    int repeats_ = 0;
    float untilNext_ = 0; // app seconds
};

} // namespace game
