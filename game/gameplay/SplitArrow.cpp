/*
 * Flies the two halves of a burst apart with tweens and restores them for the next use. Init tints
 * the parts, stores both halves' world positions and starts six tweens of equal length, three per
 * half. The end of the right half's shrinking despawns the object, and OnDespawn then puts the
 * halves back at the stored positions, so Init has to run before a despawn.
 */
#include "game/gameplay/SplitArrow.h"

#include "engine/core/GameObject.h"
#include "engine/render/BodyRenderer.h"
#include "engine/tween/TweenManager.h"

namespace game {
namespace {

constexpr float kJumpPower = 2;

// With `side` 1 the offset is 3 right, 2 up and 10 forward; with -1 it is 3 left and the rest is
// unchanged, so opposite signs spread the halves 6 apart.
engine::Vector3 JumpOffset(float side) {
    return engine::Vector3::Up() * 2 + engine::Vector3::Forward() * 10 + engine::Vector3::Right() * (3 * side);
}

} // namespace

bool SplitArrow::LeftGoesRight(ArrowDirection direction) const {
    bool downOrRight = direction == ArrowDirection::Down || direction == ArrowDirection::Right;
    // `!=` works as an exclusive or: Down gives true on a plain template and false on a reversed
    // one, while Left gives false and true.
    return downOrRight != isReverse;
}

void SplitArrow::MakeOwnMaterials() {
    for (engine::BodyRenderer* part : renderers) part->GetMaterial();
}

void SplitArrow::Init(engine::Color color, ArrowDirection direction) {
    for (engine::BodyRenderer* part : renderers) part->GetMaterial().SetColor(color);
    // Read before any tween starts, since these are both the base of the jumps and the places
    // OnDespawn returns to.
    bakePosLeft = left->GetTransform().Position();
    bakePosRight = right->GetTransform().Position();
    const float leftSide = LeftGoesRight(direction) ? 1.0f : -1.0f;

    engine::TweenManager& tweens = engine::Tweens();
    tweens.Jump(*left, bakePosLeft + JumpOffset(leftSide), kJumpPower, 1, BurstSeconds);
    tweens.Scale(*left, engine::Vector3::Zero(), BurstSeconds);
    // Turning beyond 360 so the halves spin opposite ways.
    tweens.LocalRotate(*left, {-180, 0, 0}, BurstSeconds, engine::RotateMode::FastBeyond360);

    tweens.Jump(*right, bakePosRight + JumpOffset(-leftSide), kJumpPower, 1, BurstSeconds);
    tweens.LocalRotate(*right, {180, 0, 0}, BurstSeconds, engine::RotateMode::FastBeyond360);
    // One completion callback is enough for all six tweens because they share BurstSeconds; a
    // second one would despawn the same burst twice.
    tweens.Scale(*right, engine::Vector3::Zero(), BurstSeconds).SetEase(engine::Ease::InQuad).OnComplete([this] {
        engine::GetPool().Despawn(GetGameObject());
    });
}

void SplitArrow::OnDespawn() {
    for (engine::GameObject* half : {left, right}) {
        // A tween still finishing this frame must not move a half after the reset.
        engine::Tweens().Kill(*half, false);
        // Scale and rotation go back to one and identity, not to recorded values, so the
        // template's halves must be authored that way.
        half->GetTransform().SetLocalScale(engine::Vector3::One());
        half->GetTransform().SetLocalRotation(engine::Quaternion::Identity());
    }
    left->GetTransform().SetPosition(bakePosLeft);
    right->GetTransform().SetPosition(bakePosRight);
}

} // namespace game
