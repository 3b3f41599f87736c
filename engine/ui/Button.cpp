/*
 * Tints a button's graphics when it stops being interactable and puts their saved colours back
 * when it is interactable again.
 */
#include "engine/ui/Button.h"

#include "engine/core/GameObject.h"

namespace engine {

void Button::OnInteractableChanged() {
    if (Interactable())
        Restore();
    else
        Dim();
}

void Button::Dim() {
    // Dimming twice would save the tinted colours as the graphics' own: red 1 would become 0.45,
    // then 0.2025.
    if (dimmed_) return;
    std::vector<Graphic*> graphics;
    GetGameObject().GetComponentsInChildren<Graphic>(graphics, true);
    undimmed_.clear();
    for (Graphic* graphic : graphics) {
        const Color own = graphic->GetColor();
        undimmed_.emplace_back(Handle<Graphic>(graphic), own);
        graphic->SetColor({own.r * DimmedTint.r, own.g * DimmedTint.g, own.b * DimmedTint.b, own.a * DimmedTint.a});
    }
    dimmed_ = true;
}

void Button::Restore() {
    for (auto& [graphic, own] : undimmed_)
        if (Graphic* live = graphic.Get()) live->SetColor(own);
    undimmed_.clear();
    dimmed_ = false;
}

} // namespace engine
