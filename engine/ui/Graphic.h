#pragma once
// Base of the UI components that draw something in their object's rectangle (Image, Text): a
// colour with alpha, and whether it is a raycast target. A raycast target catches the pointer
// over its rectangle, even where it is transparent, so it blocks every widget drawn below it:
// the backgrounds of popups are raycast targets and taps on a popup never fall through.
// Alpha fades (Tweens().Fade) drive the colour's alpha, kept within 0..1. Main thread only.

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/tween/Fadeable.h"

namespace engine {

class Graphic : public Component, public Fadeable {
public:
    Color GetColor() const { return color_; }
    void SetColor(Color color) { color_ = color; }

    bool RaycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool target) { raycastTarget_ = target; }

    float FadeValue() const override { return color_.a; }
    void SetFadeValue(float alpha) override;

private:
    Color color_ = Color::White();
    bool raycastTarget_ = true;
};

} // namespace engine
