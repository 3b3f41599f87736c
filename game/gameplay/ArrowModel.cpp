#include "game/gameplay/ArrowModel.h"

#include "game/common/TimingSettings.h"
#include "game/gameplay/ArrowManager.h"
#include "game/gameplay/LevelController.h"
#include "game/gameplay/SplitArrow.h"

#include "engine/core/GameObject.h"
#include "engine/pool/Pool.h"
#include "engine/tween/TweenManager.h"

namespace game {
namespace {

constexpr float kGlowAlpha = 0.75f;

} // namespace

void ArrowModel::Init(engine::Color color, const engine::SpriteRef& fakeLight, ArrowDirection direction, bool mustHit,
                      float duration, float flown) {
    currentColor = color;
    if (light) {
        light->SetEnabled(!TimingSettings::LowPower());  // low power draws no glows
        light->SetSprite(fakeLight);
        // A player arrow glows in its lane's colour; the opponent's glow art carries its own red.
        light->SetColor((mustHit ? color : engine::Color::White()).WithAlpha(kGlowAlpha));
        // The glow stays upright whatever the arrow's turn.
        if (engine::Transform* holder = light->GetTransform().Parent())
            holder->SetRotation(engine::Quaternion::Identity());
    }
    currentDirection_ = direction;
    mustHit_ = mustHit;
    if (renderer) renderer->GetMaterial().SetColor(color);
    for (engine::BodyRenderer* part : outline)
        part->GetMaterial().SetColor(mustHit ? engine::Color::Black() : engine::Color::Red());

    const float originZ = GetTransform().Position().z;  // where it appeared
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
    // The parts' own depths are taken on the first flight; the offset is laid over them on
    // every flight. No list is built: this runs for every arrow spawned.
    const bool first = partDepths_.empty();
    size_t index = 0;
    auto place = [&](engine::Transform& part) {
        if (&part == &GetTransform()) return;  // a part on the arrow itself flies with it
        if (first) partDepths_.push_back(part.LocalPosition().z);
        engine::Vector3 at = part.LocalPosition();
        at.z = partDepths_[index++] - distance;
        part.SetLocalPosition(at);
    };
    if (renderer) place(renderer->GetTransform());
    for (engine::BodyRenderer* part : outline) place(part->GetTransform());
    if (light && light->GetTransform().Parent()) place(*light->GetTransform().Parent());
}

void ArrowModel::MakeOwnMaterials() {
    if (renderer) renderer->GetMaterial();
    for (engine::BodyRenderer* part : outline) part->GetMaterial();
}

void ArrowModel::Arrive() {
    if (!mustHit_)
        if (LevelController* level = LevelController::Current(); level && level->onEnemyClick.IsSet())
            level->onEnemyClick.Invoke(currentDirection_);
}

void ArrowModel::Hit() {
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
