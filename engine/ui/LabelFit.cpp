/*
 * Works out where a label's text block ends up on the canvas and compares that block with the
 * space it may occupy. Measure drives it: Needed sizes the text, the label's overflow mode decides
 * the scale, the alignment places the scaled block in the label's rectangle, and ButtonOf with
 * Face chooses the room. The resulting LabelFit holds plain numbers, so Inside and Describe work
 * on it without going back to the label.
 */
#include "engine/ui/LabelFit.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextRun.h"

#include <fmt/format.h>

#include <algorithm>
#include <vector>

namespace engine {
namespace {

// The share of a sliced button picture's side border that its rounded end takes: a caption
// may reach a little into the curve, not past it.
constexpr float kEndShare = 0.6f;
constexpr float kTolerance = 0.5f; // canvas units of rounding

bool Contains(const Rect& outer, const Rect& inner) {
    return inner.x >= outer.x - kTolerance && inner.y >= outer.y - kTolerance &&
           inner.x + inner.width <= outer.x + outer.width + kTolerance &&
           inner.y + inner.height <= outer.y + outer.height + kTolerance;
}

} // namespace

bool LabelFit::Inside() const { return Contains(room, drawn); }

std::string LabelFit::Describe() const {
    return fmt::format("needs {:.0f} x {:.0f}, drawn {:.0f} x {:.0f} at {:.2f} in a room of {:.0f} x {:.0f}", needed.x,
                       needed.y, drawn.width, drawn.height, scale, room.width, room.height);
}

const Button* LabelFitCheck::ButtonOf(const Text& label) {
    // Starts at the label's own object, and the nearest button wins when buttons are nested.
    for (const Transform* t = &label.GetTransform(); t; t = t->Parent())
        if (const Button* button = t->GetGameObject().GetComponent<Button>()) return button;
    return nullptr;
}

// The result is a pair of insets, not a point: x is the left one and y the right one.
Vector2 LabelFitCheck::FaceInsets(const Image* picture, float width) {
    const SpriteRef sprite = picture ? picture->GetSprite() : nullptr;
    if (!sprite || picture->Type() != ImageType::Sliced || !sprite->border.IsSet()) return {};
    // Sliced borders are drawn one sprite pixel to one canvas unit, shrunk together when wider
    // than the rectangle.
    const float sides = sprite->border.left + sprite->border.right;
    // Borders of 60 and 60 on a button 80 wide give fit 80 / 120, so each inset is 60 * 0.667 *
    // 0.6 = 24 and the face is 32 wide.
    const float fit = sides > width && sides > 0 ? width / sides : 1.0f;
    return {sprite->border.left * fit * kEndShare, sprite->border.right * fit * kEndShare};
}

Rect LabelFitCheck::Face(const Button& button) {
    const auto* rectTransform = button.GetComponent<RectTransform>();
    if (!rectTransform) return {};
    const Rect rect = rectTransform->CanvasRect();
    const Vector2 insets = FaceInsets(button.GetComponent<Image>(), rect.width);
    return {rect.x + insets.x, rect.y, rect.width - insets.x - insets.y, rect.height};
}

Vector2 LabelFitCheck::Needed(const Text& label, std::string_view text, float textScale) const {
    const float lineHeight = label.FontSize() * textScale;
    std::vector<TextRun> runs;
    ParseTextRuns(text, runs);
    float widest = 0, line = 0;
    int lines = 1;
    for (const TextRun& run : runs) {
        if (run.kind == TextRun::Kind::Sprite) {
            const SpriteRef sprite = label.SpriteAt(run.spriteIndex);
            // An inline sprite takes the line height and keeps its proportions; the height test
            // also prevents a division by zero.
            if (sprite && sprite->size.y > 0) line += lineHeight * sprite->size.x / sprite->size.y;
            continue;
        }
        // The line width carries over from run to run, since a run can end mid-line; only a
        // newline closes a line.
        std::string_view rest = run.TextOf(text);
        for (size_t newline = rest.find('\n'); newline != std::string_view::npos; newline = rest.find('\n')) {
            line += metrics_.LineWidth(rest.substr(0, newline), lineHeight);
            widest = std::max(widest, line);
            line = 0;
            ++lines;
            rest.remove_prefix(newline + 1);
        }
        line += metrics_.LineWidth(rest, lineHeight);
    }
    // The last line has no newline to close it. Empty text still counts as one line high.
    widest = std::max(widest, line);
    return {widest, static_cast<float>(lines) * lineHeight};
}

LabelFit LabelFitCheck::Measure(const Text& label, std::optional<std::string_view> text) const {
    LabelFit fit;
    const auto* rectTransform = label.GetComponent<RectTransform>();
    // Without a RectTransform the default result comes back, and its empty rectangles and scale of
    // 1 pass Fits.
    if (!rectTransform) return fit;
    const Rect rect = rectTransform->CanvasRect();
    fit.textScale = Canvas::TextScaleOf(label.GetGameObject());
    fit.needed = Needed(label, text.value_or(label.GetText()), fit.textScale);
    fit.scale = label.Overflow() == TextOverflow::Shrink ? Text::FitScale(fit.needed, rect.Size()) : 1.0f;
    const Vector2 block{fit.needed.x * fit.scale, fit.needed.y * fit.scale};
    const int alignment = static_cast<int>(label.Alignment());
    // Relies on the alignment enum running row by row from the upper left: 5 gives row 1, column
    // 2, middle right.
    const int row = alignment / 3, column = alignment % 3; // upper/middle/lower, left/center/right
    const float x = column == 0   ? rect.x
                    : column == 1 ? rect.x + (rect.width - block.x) / 2
                                  : rect.x + rect.width - block.x;
    // With y up, the lower row starts at the rectangle's bottom edge. A block 30 high in a
    // rectangle at y 100, 50 high, lands at 100, 110 or 120 for lower, middle or upper.
    const float y = row == 2   ? rect.y
                    : row == 1 ? rect.y + (rect.height - block.y) / 2
                               : rect.y + rect.height - block.y;
    fit.drawn = {x, y, block.x, block.y};
    const Button* button = ButtonOf(label);
    // The block was shrunk to the label's rectangle, not to this face, so a caption whose
    // rectangle is wider than the face can still stick out.
    fit.room = button ? Face(*button) : rect;
    return fit;
}

} // namespace engine
