/*
 * Shows one praise at a time over the road: PopupText finds the live instance, and Show takes down
 * the last praise, spawns a pooled copy under the camera and starts a move and a fade on it. The
 * move's completion returns the copy to the pool, unless a newer praise withdrew it first. shown_
 * links the two paths.
 */
#include "game/gameplay/FloatText.h"

#include "game/common/Utils.h"

#include "engine/core/GameObject.h"
#include "engine/pool/Pool.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/time/FrameTime.h"
#include "engine/tween/TweenManager.h"

#include <cmath>

namespace game {
namespace {

constexpr float kRiseSeconds = 0.5f; // one way; the move plays there and back
constexpr float kRise = 0.25f;       // world units up
constexpr float kSway = 0.25f;       // world units sideways at most
constexpr float kFadeDelaySeconds = 0.35f;
constexpr float kFadeSeconds = 0.5f;

} // namespace

void FloatText::Awake() {
    instance_ = this;
    if (!cam) cam = engine::Camera::Main();
    if (sr) engine::GetPool().Prewarm(*sr, WarmCount);
}

// A later instance may have taken over the static handle, so it is reset only while it still
// points here.
void FloatText::OnDestroy() {
    if (instance_.Get() == this) instance_.Reset();
}

void FloatText::PopupText(float x) {
    if (FloatText* text = Instance()) text->Show(x);
}

void FloatText::Withdraw() {
    engine::GameObject* last = shown_.Get();
    shown_.Reset();
    // The handle can outlive the showing: a despawned copy is inactive and must not be despawned
    // twice.
    if (!last || !last->ActiveSelf()) return; // back in the pool already
    // Move and fade have different targets, so each is killed by its own id; left running, they
    // would animate the copy's next use.
    engine::Tweens().Kill(last->Id());
    if (auto* sprite = last->GetComponent<engine::SpriteRenderer>()) engine::Tweens().Kill(sprite->Id());
    engine::GetPool().Despawn(*last);
}

void FloatText::Show(float x) {
    if (!sr || !cam || sprites.empty()) return;
    Withdraw();
    engine::Transform& camera = cam->GetTransform();
    engine::GameObject& praise =
        engine::GetPool().Spawn(*sr, camera.TransformPoint(srPosition), engine::Quaternion::Identity(), &camera);
    engine::Vector3 at = praise.GetTransform().Position();
    at.x = x;
    praise.GetTransform().SetPosition(at);

    if (auto* sprite = praise.GetComponent<engine::SpriteRenderer>()) {
        sprite->SetSprite(Utils::GetRandom(sprites));
        sprite->SetColor(engine::Color::White());
        sprite->SetSortingOrder(current++);
        engine::Tweens().Fade(*sprite, 0, kFadeSeconds).SetDelay(kFadeDelaySeconds).SetEase(engine::Ease::Linear);
    }
    const float sway = std::sin(static_cast<float>(engine::Time().TimeSinceStart())) * kSway;
    engine::Handle<engine::GameObject> handle(praise);
    shown_ = handle;
    // Two yoyo loops of 0.5 s last 1 s, so the fade, over at 0.85 s, ends before the despawn.
    engine::Tweens()
        .LocalMove(praise, {sway, kRise, 0}, kRiseSeconds)
        .SetRelative()
        .SetEase(engine::Ease::Linear)
        .SetLoops(2, engine::LoopType::Yoyo)
        .OnComplete([handle] {
            if (engine::GameObject* object = handle.Get()) engine::GetPool().Despawn(*object);
        });
}

} // namespace game
