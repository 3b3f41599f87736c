#pragma once
// One flying arrow (a pooled copy of the scene's arrow template). Init dresses it and starts
// its approach: a linear move of its world z to the hero's line (0) in `duration` seconds of
// game time, of which `flown` seconds have already passed when the frame that spawns it runs
// (the frame came late for its note). On arrival an opponent arrow runs the level's opponent
// action; then every arrow passes on for a quarter of the approach distance at the same speed
// and goes back to the pool. Approach and pass are one sequence, in ArrowManager's list while
// it runs. Hit (struck by the hero) and Collider (touched the hero unstruck) take the arrow
// out of play at once; Hit leaves a burst.

#include "game/gameplay/ArrowDirection.h"

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/render/BodyRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/tween/TweenHandle.h"

#include <vector>

namespace game {

class ArrowModel : public engine::Component {
public:
    // Set on the template.
    engine::BodyRenderer* renderer = nullptr;         // the body; its colour is the arrow's
    std::vector<engine::BodyRenderer*> outline;       // black for a player arrow, red for an opponent's
    engine::SpriteRenderer* light = nullptr;          // the glow, in the lane colour for a player arrow; its parent is the glow's holder

    engine::Color currentColor;
    engine::TweenHandle tween;  // the flight: approach, arrival, pass

    ArrowDirection CurrentDirection() const { return currentDirection_; }
    bool MustHit() const { return mustHit_; }

    void Init(engine::Color color, const engine::SpriteRef& fakeLight, ArrowDirection direction, bool mustHit,
              float duration, float flown);
    void Hit();
    void Collider();
    // Makes the material copies Init makes on first use (a pool warm-up, before play).
    void MakeOwnMaterials();

private:
    // Draws the arrow `distance` world units nearer the hero than it flies (the visual
    // offset: for a screen that shows frames late); what strikes it is not moved.
    void DrawAhead(float distance);
    void Arrive();
    void LeavePlay();

    ArrowDirection currentDirection_ = ArrowDirection::Up;
    bool mustHit_ = false;
    std::vector<float> partDepths_;  // the visual parts' own local z, taken on the first flight
};

} // namespace game
