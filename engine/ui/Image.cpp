/*
 * Cuts a filled image's rectangle down to its fill amount, along one axis and from one edge.
 */
#include "engine/ui/Image.h"

#include <algorithm>

namespace engine {

void Image::SetFillAmount(float amount) { fillAmount_ = std::clamp(amount, 0.0f, 1.0f); }

Rect Image::VisibleRect(Rect rect) const {
    if (type_ != ImageType::Filled) return rect;
    const bool fromEnd = fillOrigin_ == FillOrigin::Right;
    if (fillMethod_ == FillMethod::Horizontal) {
        float width = rect.width * fillAmount_;
        // Filled to 0.25 from the right, a rectangle with x 0 and width 200 becomes x 150, width
        // 50.
        return {fromEnd ? rect.x + rect.width - width : rect.x, rect.y, width, rect.height};
    }
    float height = rect.height * fillAmount_;
    return {rect.x, fromEnd ? rect.y + rect.height - height : rect.y, rect.width, height};
}

} // namespace engine
