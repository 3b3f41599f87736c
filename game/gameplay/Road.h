#pragma once
// The scrolling road: while running, its material's main-texture offset moves by
// (0, speed) per second of game time, so a pause (time scale 0) stops it. The level sets the
// speed to 1 / the arrow flight time: the texture scrolls one repeat per arrow flight.

#include "engine/core/Component.h"
#include "engine/render/BodyRenderer.h"

namespace game {

class Road : public engine::Component {
public:
    float speed = 0;                          // texture repeats per second
    engine::BodyRenderer* renderer = nullptr; // the road's own, found when it starts
    bool isRun = false;

    void SetSpeed(float newSpeed) {
        speed = newSpeed;
        isRun = true;
    }
    void Pause() { isRun = false; }
    void Resume() { isRun = true; }

    void Start() override;
    void Update() override;
};

} // namespace game
