#include "engine/render/TextMetrics.h"

#include "engine/core/Log.h"

#include <SDL_ttf.h>

namespace engine {

// Measured at one large size: glyph widths scale with the size, and a large one keeps the
// rounding of each glyph's advance small.
constexpr int kMeasurePoints = 120;

struct TextMetrics::Font {
    TTF_Font* font = nullptr;
    float height = 1; // pixels: the line height at kMeasurePoints

    ~Font() {
        if (font) TTF_CloseFont(font);
        TTF_Quit(); // SDL_ttf counts its users
    }
};

TextMetrics::TextMetrics(std::string fontPath) {
    if (TTF_Init() != 0) {
        Log::Error("render: no font {}: {}", fontPath, TTF_GetError());
        return;
    }
    auto font = std::make_unique<Font>();
    font->font = TTF_OpenFont(fontPath.c_str(), kMeasurePoints);
    if (!font->font) {
        Log::Error("render: no font {}: {}", fontPath, TTF_GetError());
        return;
    }
    font->height = static_cast<float>(TTF_FontHeight(font->font));
    font_ = std::move(font);
}

TextMetrics::~TextMetrics() = default;

float TextMetrics::LineWidth(std::string_view line, float lineHeight) const {
    if (!font_ || line.empty() || font_->height <= 0) return 0;
    int width = 0, height = 0;
    if (TTF_SizeUTF8(font_->font, std::string(line).c_str(), &width, &height) != 0) return 0;
    return lineHeight * static_cast<float>(width) / font_->height;
}

} // namespace engine
