#pragma once
// A sprite drawn in its object's rectangle, tinted by the Graphic colour. A Filled image draws
// only the share `fillAmount` (0..1) of its rectangle and of its sprite, growing from one edge:
// progress bars (the loading bar, the tug-of-war bar of the level screen). Sliced images keep
// the sprite's border unstretched. The renderer reads VisibleRect and VisibleUv every frame;
// both are cheap. Main thread only.

#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Rect.h"

namespace engine {

enum class ImageType { Simple, Sliced, Filled };
enum class FillMethod { Horizontal, Vertical };
// The edge the fill grows from: Left or Right for horizontal fills, Bottom or Top for vertical
// ones (Left and Bottom are the same value, so are Right and Top).
enum class FillOrigin { Left = 0, Bottom = 0, Right = 1, Top = 1 };

class Image : public Graphic {
public:
    const SpriteRef& GetSprite() const { return sprite_; }
    void SetSprite(SpriteRef sprite) { sprite_ = std::move(sprite); }

    ImageType Type() const { return type_; }
    void SetType(ImageType type) { type_ = type; }
    void SetFillMethod(FillMethod method) { fillMethod_ = method; }
    void SetFillOrigin(FillOrigin origin) { fillOrigin_ = origin; }
    float FillAmount() const { return fillAmount_; }
    // Clamped to 0..1.
    void SetFillAmount(float amount);

    // The part of `rect` (the object's drawn rectangle, canvas units) that is drawn: all of it
    // unless the image is Filled.
    Rect VisibleRect(Rect rect) const;
    // The matching part of the sprite, normalised 0..1 with (0, 0) at its lower-left corner.
    Rect VisibleUv() const { return VisibleRect(Rect{0, 0, 1, 1}); }

private:
    SpriteRef sprite_;
    ImageType type_ = ImageType::Simple;
    FillMethod fillMethod_ = FillMethod::Horizontal;
    FillOrigin fillOrigin_ = FillOrigin::Left;
    float fillAmount_ = 1;
};

} // namespace engine
