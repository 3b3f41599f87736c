#pragma once
// One flying arrow (a pooled copy of the scene's arrow template). Init dresses it (its look
// with the glow, or without it in low power) and starts
// its approach: a linear move of its world z to the hero's line (0) in `duration` seconds of
// game time, of which `flown` seconds have already passed when the frame that spawns it runs
// (the frame came late for its note). On arrival an opponent arrow runs the level's opponent
// action; then every arrow passes on for a quarter of the approach distance at the same speed
// and goes back to the pool. Approach and pass are one sequence, in ArrowManager's list while
// it runs. Hit (struck by the hero) and Collider (touched the hero unstruck) take the arrow
// out of play at once; Hit leaves a burst.

#include "game/gameplay/ArrowDirection.h"
#include "game/gameplay/DataArrow.h"

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/TweenHandle.h"

namespace game {

class ArrowModel : public engine::Component {
public:
    // Set on the template: the arrow's composed look (one quad); its parent is the look's
    // holder, kept upright because the look is already turned the lane's way.
    engine::SpriteRenderer* look = nullptr;

    engine::Color currentColor; // the body's colour, for the burst of a struck arrow
    engine::TweenHandle tween;  // the flight: approach, arrival, pass

    ArrowDirection CurrentDirection() const { return currentDirection_; }
    bool MustHit() const { return mustHit_; }

    void Init(engine::Color color, const ArrowLook& dress, ArrowDirection direction, bool mustHit, float duration,
              float flown);
    void Hit();
    void Collider();

private:
    // Draws the arrow `distance` world units nearer the hero than it flies (the visual
    // offset: for a screen that shows frames late); what strikes it is not moved.
    void DrawAhead(float distance);
    void Arrive();
    void LeavePlay();

    ArrowDirection currentDirection_ = ArrowDirection::Up;
    bool mustHit_ = false;
    float lookDepth_ = 0; // the look holder's own local z, taken on the first flight
    bool lookDepthTaken_ = false;
};

} // namespace game
