#pragma once
// Drives the opponent of the rainbow song's level: it changes the opponent's animation set
// (and the colour the figure is tinted with) on a fixed timetable of real time, 0, 65, 130,
// 195 and 255 s after the level's first frame, not paused with the game, and plays the
// opponent's direction animation on every opponent note. It comes with the rainbow song's
// custom stage ("RainbowController" in a stage prefab: "sets", the override sets in timetable
// order, and optional "tints", one colour per set). Timetable calls that fall due after the
// level is gone touch nothing. Main thread only.

#include "game/gameplay/ArrowDirection.h"

#include "engine/anim/RuntimeAnimatorController.h"
#include "engine/core/Color.h"
#include "engine/core/Component.h"

#include <vector>

namespace game {

class Enemy;

class RainbowController : public engine::Component {
public:
    static constexpr float kSetChangeSeconds[] = {65, 130, 195, 255}; // real time after the first frame
    static constexpr size_t kMinimumSets = 5;

    Enemy* enemies = nullptr;                                // the opponent; the level's Enemy when not set
    int index = -1;                                          // the set in use; -1 before the first
    std::vector<engine::RuntimeAnimatorControllerRef> enemy; // the sets, in timetable order
    std::vector<engine::Color> tints;                        // the figure's colour per set; empty: left alone

    void Start() override;

private:
    void PlayAnimation();
    void ChangeAnim(ArrowDirection direction);
    void Tint(engine::Color color);
};

} // namespace game
