#pragma once
// The show and hide animation of a popup, a component on the popup's object (UIPopup::Show
// and Hide start it).
//
// Without keys, the target (the object's first child when isChild, else the object itself)
// is scaled from 0 to 1 over durationShow with an out-back ease (a slight overshoot), and from
// 1 to 0 over durationHide, linearly. With showKey or hideKey, the animation is made of tweens
// the scene prepared under that id (paused, not auto-killed): they are played, and the callback
// runs after an empty tween of the duration; after a keyed hide they are rewound, with the show
// tweens, for the next show. A plain hide rewinds the show tweens too.
//
// The tweens run on real time, so a popup opened while the game is paused (time scale 0) still
// animates. A later call does not cancel a running one. Durations in seconds. Main thread only.

#include "engine/core/Component.h"
#include "engine/core/SmallFunction.h"

#include <string>

namespace game {

class UIAnimation : public engine::Component {
public:
    bool isChild = true;
    float durationShow = 0.5f;
    float durationHide = 0.25f;
    std::string showKey;
    std::string hideKey;

    void Show(engine::Action callback = nullptr);
    void Hide(engine::Action callback = nullptr);

private:
    engine::GameObject& Target() const;
};

} // namespace game
