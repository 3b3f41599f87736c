#pragma once
// The hero's contact sensor: an object with a trigger volume (a sensor collider) whose new
// contacts with objects tagged "Arrow" are handed to `onColliderArrow` with the arrow. Runs in
// the frame's contact phase on the main thread; the handler may take the arrow out of play.

#include "engine/core/Component.h"
#include "engine/core/SmallFunction.h"

namespace game {

class ArrowModel;

class CheckCollider : public engine::Component {
public:
    static constexpr const char* ArrowTag = "Arrow";

    engine::SmallFunction<void(ArrowModel&)> onColliderArrow;

    void OnTriggerEnter(engine::Collider& other) override;
};

} // namespace game
