/*
 * Keeps a label's runs in step with its text: runs_ holds byte offsets into text_, so SetText
 * replaces both together.
 */
#include "engine/ui/Text.h"

namespace engine {

Text::Text() { SetRaycastTarget(false); }

void Text::SetText(std::string_view text) {
    if (text == text_) return;
    text_.assign(text);
    ParseTextRuns(text_, runs_);
}

SpriteRef Text::SpriteAt(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= spriteSet_.size()) return nullptr;
    return spriteSet_[static_cast<size_t>(index)];
}

} // namespace engine
