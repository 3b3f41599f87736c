/*
 * Gives popups their basic opening and closing: Hide waits for the animation, if there is one, and
 * both ways end in FinishHide.
 */
#include "game/common/UIPopup.h"

#include "engine/core/Scene.h"
#include "engine/core/TypeName.h"
#include "game/common/UIAnimation.h"
#include "game/common/UIManager.h"

#include <typeinfo>

namespace game {

const std::string& UIPopup::Type() const {
    // typeid sees the derived class only after the base constructor; a call from there would cache
    // the wrong name.
    if (type_.empty()) type_ = engine::TypeName(typeid(*this));
    return type_;
}

UIPopup* UIPopup::Init(const PopupArgs& /*param*/) { return this; }

void UIPopup::Show() {
    // Started before activation, so a popup without a showKey is already at scale 0 when it
    // becomes active.
    if (UIAnimation* animation = GetComponent<UIAnimation>()) animation->Show();
    GetGameObject().SetActive(true);
}

void UIPopup::Hide() {
    UIAnimation* animation = GetComponent<UIAnimation>();
    if (!animation) {
        FinishHide();
        return;
    }
    // The popup may be destroyed before the tween completes, hence a handle.
    engine::Handle<UIPopup> self(this);
    animation->Hide([self] {
        if (UIPopup* popup = self.Get()) popup->FinishHide();
    });
}

void UIPopup::FinishHide() {
    if (isInScene) {
        GetGameObject().SetActive(false);
        return;
    }
    if (UIManager* manager = manager_.Get()) manager->RemovePopup(*this);
    GetGameObject().GetScene().Destroy(GetGameObject());
}

} // namespace game
