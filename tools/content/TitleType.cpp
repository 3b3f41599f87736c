/*
 * Sets a line of text as SVG path data with FreeType. Load opens the font, and WalkGlyphs then
 * steps through the text, keeping the pen position for both Width and Path, so a measured width
 * matches what is drawn. Path has FreeType take each outline apart, and the four callbacks append
 * the matching SVG commands to a string through a Pen.
 */
#include "tools/content/TitleType.h"

#include "engine/core/Log.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <fmt/format.h>

namespace content {

using engine::Log;

// Owns the FreeType handles. The face is released before the library it came from, and the null
// checks cover a Load that failed halfway.
struct TitleType::Face {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    ~Face() {
        if (face) FT_Done_Face(face);
        if (library) FT_Done_FreeType(library);
    }
};

namespace {

// Outline points are in font units; the decomposer writes them scaled into the cover's pixels.
struct Pen {
    std::string* out;
    double scale, x, y;
    std::string Point(const FT_Vector* v) const {
        // Font units grow upwards and the cover's pixels downwards, hence the minus on y. With
        // 2048 units per em at size 40, the point (1024, 512) of a glyph at (10, 100) becomes
        // "30.0,90.0".
        return fmt::format("{:.1f},{:.1f}", x + v->x * scale, y - v->y * scale);
    }
};

// Starts a contour, closing the one before it within the same glyph. Path closes the last one. A
// nonzero return from any of these callbacks would stop the decomposition.
int MoveTo(const FT_Vector* to, void* user) {
    Pen& pen = *static_cast<Pen*>(user);
    *pen.out += (pen.out->empty() || pen.out->back() == 'Z' ? "M" : "ZM") + pen.Point(to);
    return 0;
}
int LineTo(const FT_Vector* to, void* user) {
    Pen& pen = *static_cast<Pen*>(user);
    *pen.out += "L" + pen.Point(to);
    return 0;
}
// A quadratic curve, the kind TrueType outlines use, maps directly to SVG's Q.
int ConicTo(const FT_Vector* control, const FT_Vector* to, void* user) {
    Pen& pen = *static_cast<Pen*>(user);
    *pen.out += "Q" + pen.Point(control) + " " + pen.Point(to);
    return 0;
}
int CubicTo(const FT_Vector* a, const FT_Vector* b, const FT_Vector* to, void* user) {
    Pen& pen = *static_cast<Pen*>(user);
    *pen.out += "C" + pen.Point(a) + " " + pen.Point(b) + " " + pen.Point(to);
    return 0;
}

} // namespace

TitleType::TitleType(std::unique_ptr<Face> face) : face_(std::move(face)) {}
TitleType::TitleType(TitleType&&) noexcept = default;
TitleType& TitleType::operator=(TitleType&&) noexcept = default;
// These members are defaulted here because unique_ptr needs the complete Face to delete it, and
// the header only declares it. After a move the source holds no face and must not be measured or
// drawn with.
TitleType::~TitleType() = default;

std::optional<TitleType> TitleType::Load(const std::string& fontPath) {
    auto face = std::make_unique<Face>();
    // The second call runs only if the first succeeded. On failure, `face` goes out of scope and
    // frees whatever was opened.
    if (FT_Init_FreeType(&face->library) != 0 || FT_New_Face(face->library, fontPath.c_str(), 0, &face->face) != 0) {
        Log::Error("content: cannot read the font {}", fontPath);
        return std::nullopt;
    }
    return TitleType(std::move(face));
}

namespace {

// Walks `text` glyph by glyph at `size` pixels: each loaded glyph (unscaled, in font units) is
// handed to `atGlyph` with its pen position in pixels from the start, kerning included.
// Returns the width of the whole text.
template <typename AtGlyph>
double WalkGlyphs(FT_Face face, std::string_view text, double size, AtGlyph&& atGlyph) {
    const double scale = size / face->units_per_EM;
    double penX = 0.0;
    FT_UInt previous = 0;
    for (char c : text) {
        // The cast keeps bytes above 127 from turning into negative character codes. A character
        // the font lacks gives glyph 0, the font's missing-glyph shape.
        const FT_UInt glyph = FT_Get_Char_Index(face, static_cast<unsigned char>(c));
        // Glyph 0 also stands for "no previous glyph", so neither the first character nor a
        // missing one is kerned.
        if (previous && glyph && FT_HAS_KERNING(face)) {
            FT_Vector kern{};
            FT_Get_Kerning(face, previous, glyph, FT_KERNING_UNSCALED, &kern);
            penX += kern.x * scale;
        }
        previous = glyph;
        // No pixel size is ever set on the face, so glyphs are loaded in font units and scaled
        // here. A glyph that fails to load is left out and takes no width.
        if (FT_Load_Glyph(face, glyph, FT_LOAD_NO_SCALE | FT_LOAD_NO_BITMAP) != 0) continue;
        // The slot is reused by the next load, so the callback must finish with it before
        // returning.
        atGlyph(face->glyph, scale, penX);
        penX += face->glyph->advance.x * scale;
    }
    return penX;
}

} // namespace

double TitleType::Width(std::string_view text, double size) const {
    return WalkGlyphs(face_->face, text, size, [](FT_GlyphSlot, double, double) {});
}

std::string TitleType::Path(std::string_view text, double size, double x, double y) const {
    const FT_Outline_Funcs funcs{MoveTo, LineTo, ConicTo, CubicTo, 0, 0};
    std::string path;
    WalkGlyphs(face_->face, text, size, [&](FT_GlyphSlot glyph, double scale, double penX) {
        // A space has no outline. Returning skips only the drawing, and WalkGlyphs still adds its
        // advance.
        if (glyph->format != FT_GLYPH_FORMAT_OUTLINE || glyph->outline.n_points == 0) return;
        std::string glyphPath;
        Pen pen{&glyphPath, scale, x + penX, y};
        FT_Outline_Decompose(&glyph->outline, &funcs, &pen);
        // A glyph with two contours, such as "o", comes out as "M...ZM...Z".
        path += glyphPath + "Z";
    });
    return path;
}

} // namespace content
