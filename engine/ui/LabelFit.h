#pragma once
// Whether a label's text fits the room it is drawn in, for checks over whole screens (every
// button caption of every popup) and later over every language's text in the same labels.
//
// A label's lines are measured in the game's font (TextMetrics) at the label's font size times
// its canvas's text scale (large text), with its inline sprites as wide as the drawer makes
// them; the drawer shrinks a block too big for the label's rectangle by Text::FitScale and
// aligns it there. The text fits when that drawn block lies inside its room and is drawn no
// smaller than SmallestScale of the label's own font size (large text that its room shrinks
// back counts from the size before it grew): a caption's room is the face of its button (the
// button's rectangle less the rounded ends of its sliced picture), any other label's room is
// its own rectangle. Canvas units throughout. Main thread only.

#include "engine/render/TextMetrics.h"
#include "engine/ui/Rect.h"

#include <optional>
#include <string>
#include <string_view>

namespace engine {

class Button;
class Image;
class Text;

struct LabelFit {
    static constexpr float SmallestScale = 0.6f; // below this a caption is hard to read

    Vector2 needed;      // the lines at the font size
    Rect drawn;          // where the (shrunk) block is drawn
    Rect room;           // where it must stay
    float scale = 1;     // FitScale of `needed` in the label's rectangle
    float textScale = 1; // its canvas's: `needed` is measured at the font size times this

    bool Inside() const;
    bool Fits() const { return Inside() && scale * textScale >= SmallestScale; }
    // "needs 656 x 59, drawn 560 x 50 at 0.85 in a room of 476 x 110" for a failing check.
    std::string Describe() const;
};

class LabelFitCheck {
public:
    explicit LabelFitCheck(const TextMetrics& metrics) : metrics_(metrics) {}

    // `text` stands in for the label's own text (another language's, say).
    LabelFit Measure(const Text& label, std::optional<std::string_view> text = std::nullopt) const;
    // The button the label is a caption of (on its object or above it), if any.
    static const Button* ButtonOf(const Text& label);
    // The part of a button's rectangle its caption may use.
    static Rect Face(const Button& button);
    // How far the face of a button `width` wide drawn with `picture` stays from its left and
    // right edges: the rounded ends of a sliced picture; nothing for any other.
    static Vector2 FaceInsets(const Image* picture, float width);

private:
    Vector2 Needed(const Text& label, std::string_view text, float textScale) const;

    const TextMetrics& metrics_;
};

} // namespace engine
