/*
 * Animates a popup in one of two ways: it plays prepared tweens by id beside an empty tween that
 * serves as a timer, or it scales the target directly. The caller's callback hangs on the timer or
 * on the scale tween.
 */
#include "game/common/UIAnimation.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/tween/TweenManager.h"

namespace game {
namespace {

// Runs the callback, if any, when the tween completes.
engine::TweenHandle Then(engine::TweenHandle tween, engine::Action callback) {
    if (callback) tween.OnComplete(std::move(callback));
    return tween;
}

} // namespace

engine::GameObject& UIAnimation::Target() const {
    engine::GameObject& object = GetGameObject();
    if (!isChild) return object;
    if (object.GetTransform().ChildCount() == 0) {
        engine::Log::Warning("popup: \"{}\" animates its first child but has none; scaling the popup itself",
                             object.Name());
        return object;
    }
    return object.GetTransform().GetChild(0)->GetGameObject();
}

void UIAnimation::Show(engine::Action callback) {
    engine::TweenManager& tweens = engine::Tweens();
    if (!showKey.empty()) {
        tweens.Play(engine::TweenId(showKey));
        // The duration field, not the prepared tweens, decides when the callback runs: with
        // durationShow at 0.5 and tweens of 0.8 s, it comes 0.3 s before they end.
        Then(tweens.Empty(durationShow).SetTarget(GetGameObject()).SetUnscaled(), std::move(callback));
        return;
    }
    engine::GameObject& target = Target();
    // Starts from nothing, whatever scale an earlier animation left behind.
    target.GetTransform().SetLocalScale(engine::Vector3::Zero());
    Then(tweens.Scale(target, engine::Vector3::One(), durationShow).SetEase(engine::Ease::OutBack).SetUnscaled(),
         std::move(callback));
}

void UIAnimation::Hide(engine::Action callback) {
    engine::TweenManager& tweens = engine::Tweens();
    const engine::TweenId show(showKey);
    if (!hideKey.empty()) {
        const engine::TweenId hide(hideKey);
        tweens.Play(hide);
        tweens.Empty(durationHide)
            .SetTarget(GetGameObject())
            .SetUnscaled()
            .OnComplete([callback = std::move(callback), hide, show] {
                if (callback) callback();
                engine::TweenManager& manager = engine::Tweens();
                manager.Rewind(hide, true);
                if (show.IsSet()) manager.Rewind(show, true);
            });
        return;
    }
    // Has to come before the scale is set to 1, since rewinding tweens that drive the scale would
    // overwrite it.
    if (show.IsSet()) tweens.Rewind(show, true);
    engine::GameObject& target = Target();
    target.GetTransform().SetLocalScale(engine::Vector3::One());
    Then(tweens.Scale(target, engine::Vector3::Zero(), durationHide).SetEase(engine::Ease::Linear).SetUnscaled(),
         std::move(callback));
}

} // namespace game
