#pragma once
// A song's title set in type for its cover: the glyphs of a TrueType font (DejaVu Sans Bold, of
// the game's font package) turned into SVG path data, so the title draws as shapes (the game's
// SVG rasteriser draws no text). Coordinates are the cover's pixels, y down.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace content {

class TitleType {
public:
    // None, logged, when the font cannot be read.
    static std::optional<TitleType> Load(const std::string& fontPath);
    TitleType(TitleType&&) noexcept;
    TitleType& operator=(TitleType&&) noexcept;
    ~TitleType();

    // Width of `text` at `size` pixels (the em size), with kerning.
    double Width(std::string_view text, double size) const;
    // Path data of `text` at `size` pixels with its baseline starting at (x, y).
    std::string Path(std::string_view text, double size, double x, double y) const;

private:
    struct Face;
    explicit TitleType(std::unique_ptr<Face> face);
    std::unique_ptr<Face> face_;
};

} // namespace content
