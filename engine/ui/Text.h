#pragma once
// A text label: its text, font size in canvas units (the height of a line), colour (Graphic),
// alignment in its rectangle, and a sprite set for inline sprite tags: "<sprite=N>" draws
// SpriteAt(N) in the line (TextRun.h). The text is split into runs once, when it changes, so
// the renderer reads Runs() every frame for free; a sprite run whose index is outside the
// sprite set draws nothing. Labels are not raycast targets unless asked, so a label on a
// button never hides the button. Main thread only.
//
// Fitting: a label never draws outside its rectangle. When its lines at the font size are
// wider or taller than the rectangle, the whole block is drawn smaller, by FitScale, so a long
// caption shrinks to fit its button instead of running over its edges (Overflow turns this
// off for a label that may spill on purpose).

#include "engine/core/Vector2.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/TextRun.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class TextOverflow { Shrink, Overflow };

enum class TextAlignment {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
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

    TextOverflow Overflow() const { return overflow_; }
    void SetOverflow(TextOverflow overflow) { overflow_ = overflow; }
    // The factor (0..1] by which a block of lines `block` big is drawn to fit into `rect`
    // (both in the same units); 1 when it fits already or the block is empty.
    static float FitScale(Vector2 block, Vector2 rect);

    void SetSpriteSet(std::vector<SpriteRef> sprites) { spriteSet_ = std::move(sprites); }
    // Null when the index is outside the set.
    SpriteRef SpriteAt(int index) const;

private:
    std::string text_;
    std::vector<TextRun> runs_;
    float fontSize_ = 36;
    TextAlignment alignment_ = TextAlignment::MiddleCenter;
    TextOverflow overflow_ = TextOverflow::Shrink;
    std::vector<SpriteRef> spriteSet_;
};

} // namespace engine
