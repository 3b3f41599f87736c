/*
 * Keeps a label's string and its parsed runs in step, and works out how far oversized text must
 * shrink.
 */
#include "engine/ui/Text.h"

#include <algorithm>

namespace engine {

Text::Text() { SetRaycastTarget(false); }

void Text::SetText(std::string_view text) {
    if (text == text_) return;
    text_.assign(text);
    ParseTextRuns(text_, runs_);
}

// The tighter axis decides: a 200 by 50 block in a 100 by 40 rectangle gives min(0.5, 0.8) = 0.5.
float Text::FitScale(Vector2 block, Vector2 rect) {
    float scale = 1;
    if (block.x > rect.x && block.x > 0) scale = std::min(scale, std::max(rect.x, 0.0f) / block.x);
    if (block.y > rect.y && block.y > 0) scale = std::min(scale, std::max(rect.y, 0.0f) / block.y);
    return scale;
}

SpriteRef Text::SpriteAt(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= spriteSet_.size()) return nullptr;
    return spriteSet_[static_cast<size_t>(index)];
}

} // namespace engine
