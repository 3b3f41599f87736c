#include "game/gameplay/ArrowModel.h"

#include "game/common/TimingSettings.h"
#include "game/gameplay/ArrowManager.h"
#include "game/gameplay/LevelController.h"
#include "game/gameplay/SplitArrow.h"

#include "engine/core/GameObject.h"
#include "engine/pool/Pool.h"
#include "engine/tween/TweenManager.h"

namespace game {

void ArrowModel::Init(engine::Color color, const ArrowLook& dress, ArrowDirection direction, bool mustHit,
                      float duration, float flown) {
    currentColor = color;
    if (look) {
        look->SetSprite(TimingSettings::LowPower() ? dress.plain : dress.glowing); // low power draws no glows
        // The look is turned in its image, its glow upright: the holder undoes the arrow's turn.
        if (engine::Transform* holder = look->GetTransform().Parent())
            holder->SetRotation(engine::Quaternion::Identity());
    }
    currentDirection_ = direction;
    mustHit_ = mustHit;

    const float originZ = GetTransform().Position().z; // where it appeared
    DrawAhead(originZ / duration * static_cast<float>(TimingSettings::VisualOffsetMs()) / 1000.0f);
    // Approach, arrival and pass on one timeline, so a frame that crosses the hero's line
    // carries on past it by the rest of its step instead of waiting there for a frame.
    engine::GameObject& self = GetGameObject();
    tween = engine::Tweens()
                .Sequence()
                .SetTarget(self)
                .Append(engine::Tweens().MoveZ(self, 0, duration).SetEase(engine::Ease::Linear))
                .AppendCallback([this] { Arrive(); })
                .Append(engine::Tweens().MoveZ(self, originZ * -0.25f, duration * 0.25f).SetEase(engine::Ease::Linear))
                .OnComplete([this] {
                    ArrowManager::Instance().RemoveTween(tween);
                    engine::GetPool().Despawn(GetGameObject());
                });
    ArrowManager::Instance().AddToTween(tween);
    tween.Goto(flown);
}

void ArrowModel::DrawAhead(float distance) {
    // The holder's own depth is taken on the first flight; the offset is laid over it on every
    // flight.
    engine::Transform* holder = look ? look->GetTransform().Parent() : nullptr;
    if (!holder || holder == &GetTransform()) return; // a look on the arrow itself flies with it
    if (!lookDepthTaken_) {
        lookDepth_ = holder->LocalPosition().z;
        lookDepthTaken_ = true;
    }
    engine::Vector3 at = holder->LocalPosition();
    at.z = lookDepth_ - distance;
    holder->SetLocalPosition(at);
}

void ArrowModel::Arrive() {
    if (!mustHit_)
        if (LevelController* level = LevelController::Current(); level && level->onEnemyClick.IsSet())
            level->onEnemyClick.Invoke(currentDirection_);
}

void ArrowModel::Hit() {
    // Read before LeavePlay gives the object back to the pool.
    engine::Vector3 position = GetTransform().Position();
    LeavePlay();
    ArrowManager::Instance().InstSplitArrow(currentDirection_, position).Init(currentColor, currentDirection_);
}

void ArrowModel::Collider() { LeavePlay(); }

void ArrowModel::LeavePlay() {
    ArrowManager::Instance().RemoveTween(tween);
    // No arrival or pass step may run for an arrow that left play.
    engine::Tweens().Kill(GetGameObject(), false);
    engine::GetPool().Despawn(GetGameObject());
}

} // namespace game
