#pragma once
// A text label: its text, font size in canvas units (the height of a line), colour (Graphic),
// alignment in its rectangle, and a sprite set for inline sprite tags: "<sprite=N>" draws
// SpriteAt(N) in the line (TextRun.h). The text is split into runs once, when it changes, so
// the renderer reads Runs() every frame for free; a sprite run whose index is outside the
// sprite set draws nothing. Labels are not raycast targets unless asked, so a label on a
// button never hides the button. Main thread only.

#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/TextRun.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class TextAlignment {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
};

class Text : public Graphic {
public:
    Text();

    const std::string& GetText() const { return text_; }
    // Re-splits into runs only when the text changed; reuses the label's buffers.
    void SetText(std::string_view text);
    std::span<const TextRun> Runs() const { return runs_; }
    std::string_view RunText(const TextRun& run) const { return run.TextOf(text_); }

    float FontSize() const { return fontSize_; }
    void SetFontSize(float canvasUnits) { fontSize_ = canvasUnits; }
    TextAlignment Alignment() const { return alignment_; }
    void SetAlignment(TextAlignment alignment) { alignment_ = alignment; }

    const std::vector<SpriteRef>& SpriteSet() const { return spriteSet_; }
    void SetSpriteSet(std::vector<SpriteRef> sprites) { spriteSet_ = std::move(sprites); }
    // Null when the index is outside the set.
    SpriteRef SpriteAt(int index) const;

private:
    std::string text_;
    std::vector<TextRun> runs_;
    float fontSize_ = 36;
    TextAlignment alignment_ = TextAlignment::MiddleCenter;
    std::vector<SpriteRef> spriteSet_;
};

} // namespace engine
