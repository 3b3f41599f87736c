/*
 * Shows a notice and fades it by its age. Display resets the age and activates the object; Update
 * adds unscaled frame time, derives the alpha from the age and deactivates the object at the end.
 */
#include "game/common/Toast.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/time/FrameTime.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <algorithm>

namespace game {

bool Toast::Show(std::string_view text) {
    engine::Log::Info("notice: {}", text);
    // The object is inactive between notices, so the search has to include inactive ones.
    Toast* toast = engine::ActiveScene().FindObjectOfType<Toast>(true);
    if (!toast) return false;
    toast->Display(text);
    return true;
}

void Toast::Display(std::string_view text) {
    if (label) label->SetText(text);
    age_ = 0;
    SetAlpha(1);
    GetGameObject().SetActive(true);
}

bool Toast::IsShowing() const { return GetGameObject().ActiveInHierarchy(); }

std::string_view Toast::Shown() const {
    return IsShowing() && label ? std::string_view(label->GetText()) : std::string_view{};
}

void Toast::Update() {
    age_ += engine::Time().UnscaledDeltaTime();
    if (age_ >= HoldSeconds + FadeSeconds) {
        GetGameObject().SetActive(false);
        return;
    }
    // At an age of 2.1 s the share is 1 - 0.1 / 0.4 = 0.75.
    SetAlpha(age_ <= HoldSeconds ? 1 : 1 - (age_ - HoldSeconds) / FadeSeconds);
}

void Toast::SetAlpha(float share) {
    share = std::clamp(share, 0.0f, 1.0f);
    // The share scales stripAlpha: at 0.5, a strip with stripAlpha 0.6 gets 0.3.
    if (strip) strip->SetColor(strip->GetColor().WithAlpha(stripAlpha * share));
    if (label) label->SetColor(label->GetColor().WithAlpha(share));
}

} // namespace game
