#pragma once
// The width of a line of label text in the font the renderer draws labels in (TextRenderer's
// DejaVu Sans Bold), without a renderer or a window: for checks that a label fits the room it
// has. Widths are in the units of the line height asked for (canvas units for a label's font
// size), measured the way the renderer sizes its text textures, so they match what is drawn.
// Without the font file every width is 0 and IsOpen is false. Main thread only.

#include "engine/render/TextRenderer.h"

#include <memory>
#include <string>
#include <string_view>

namespace engine {

class TextMetrics {
public:
    explicit TextMetrics(std::string fontPath = TextRenderer::kFontPath);
    ~TextMetrics();
    TextMetrics(const TextMetrics&) = delete;
    TextMetrics& operator=(const TextMetrics&) = delete;

    bool IsOpen() const { return font_ != nullptr; }
    // The width of `line` (no line breaks) whose lines are `lineHeight` high.
    float LineWidth(std::string_view line, float lineHeight) const;

private:
    struct Font;
    std::unique_ptr<Font> font_;
};

} // namespace engine
