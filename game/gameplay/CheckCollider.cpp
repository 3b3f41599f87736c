/*
 * Filters new contacts by tag, then by component, and drops them silently when no handler is set
 * or ArrowModel is absent.
 */
#include "game/gameplay/CheckCollider.h"

#include "game/gameplay/ArrowModel.h"

#include "engine/physics/Collider.h"

namespace game {

void CheckCollider::OnTriggerEnter(engine::Collider& other) {
    engine::GameObject& object = other.GetGameObject();
    if (!object.CompareTag(ArrowTag) || !onColliderArrow) return;
    if (ArrowModel* arrow = object.GetComponent<ArrowModel>()) onColliderArrow(*arrow);
}

} // namespace game
