/*
 * Turns the draw list of a canvas into textured quads in a GeometryBatch. For a visible item,
 * BeginItem first stores the mask and the rotations as shared state; the image or text path then
 * builds unrotated rectangles in canvas units, and AddPiece cuts them to the mask, turns them and
 * maps them to screen pixels. Items hidden by their masks go to Ready instead, which fills the
 * texture caches within an allowance that DrawAll refills. Draw sets the scale and the screen
 * height before any of this, since the later steps read them.
 */
#include "engine/ui/CanvasDrawer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/TextRenderer.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextRun.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine {
namespace {

// Looks at the vector part only, so q and -q, which are the same rotation, both count as none.
bool IsIdentity(Quaternion q) { return std::abs(q.x) + std::abs(q.y) + std::abs(q.z) < 1e-6f; }

// Horizontal and vertical thirds of a nine-slice grid (canvas units and image coordinates).
struct SliceAxis {
    float position[4];
    float coordinate[4];
};

// Works on one axis and is called once for x and once for y. The four positions bound three spans:
// low border, stretched middle, high border.
SliceAxis Slice(float start, float length, float lowBorder, float highBorder, float spriteSize, bool flipCoordinates) {
    // Borders larger than the rectangle shrink together, so the middle never turns inside out.
    const float borders = lowBorder + highBorder;
    // A length of 30 with borders 20 and 40 gives a fit of 0.5: the positions become 0, 10, 10,
    // 30, and AddPiece drops the empty middle.
    const float fit = borders > length && borders > 0 ? length / borders : 1.0f;
    SliceAxis axis{{start, start + lowBorder * fit, start + length - highBorder * fit, start + length},
                   {0, lowBorder / spriteSize, 1 - highBorder / spriteSize, 1}};
    if (flipCoordinates)
        for (float& c : axis.coordinate) c = 1 - c;
    return axis;
}

} // namespace

// The allowances are refilled here and not in Draw, so all canvases of a frame share them.
void CanvasDrawer::DrawAll(GeometryBatch& batch) {
    if (!Service<Scene>::TryGet()) return;
    readyImages_ = kReadyImagesPerFrame;
    readyTexts_ = kReadyTextsPerFrame;
    Canvas::CollectCanvases(canvases_);
    for (Canvas* canvas : canvases_) Draw(*canvas, batch);
}

void CanvasDrawer::Draw(Canvas& canvas, GeometryBatch& batch) {
    scale_ = canvas.ScaleFactor();
    textScale_ = canvas.textScale;
    screenHeight_ = canvas.ScreenSize().y;
    if (scale_ <= 0) return;
    EventSystem* events = EventSystem::Current();
    const Selectable* focused = events && events->Focus().IsShown() ? events->Focus().Focused() : nullptr;
    // Points into the canvas's draw list, so the list must not be rebuilt before the frame is
    // drawn after the loop.
    const Canvas::DrawItem* focusedItem = nullptr;
    for (const Canvas::DrawItem& item : canvas.BuildDrawList()) {
        // Noted before the skips below, so a focused widget gets its frame even when it has no
        // graphic or a transparent one.
        if (focused && item.selectable == focused) focusedItem = &item;
        if (!item.graphic || item.graphic->GetColor().a <= 0) continue;
        if (item.rect.width <= 0 || item.rect.height <= 0) continue;
        // Transparent and empty items were dropped above, so they spend nothing of the allowance.
        if (!item.IsVisible()) {
            Ready(item);
            continue;
        }
        BeginItem(item);
        if (const auto* image = dynamic_cast<const Image*>(item.graphic))
            DrawImage(item, *image, batch);
        else if (const auto* text = dynamic_cast<const Text*>(item.graphic))
            DrawText(item, *text, batch);
    }
    if (focusedItem) DrawFocusFrame(*focusedItem, batch);
}

void CanvasDrawer::DrawFocusFrame(const Canvas::DrawItem& item, GeometryBatch& batch) {
    // Called for its rotations, so that the frame turns with the widget.
    BeginItem(item);
    clip_ = nullptr; // the frame stands around the widget, also where a mask cuts it
    const float pad = FocusNavigator::kFramePadding, thick = FocusNavigator::kFrameThickness;
    const Vector2 min = item.rect.Min() - Vector2{pad, pad}, max = item.rect.Max() + Vector2{pad, pad};
    const Rgba8 color = ToRgba8(FocusNavigator::kFrameColor);
    const TextureCache::Region white = textures_.White();
    AddPiece(batch, white, {{min.x, max.y - thick}, max}, color);                            // top
    AddPiece(batch, white, {min, {max.x, min.y + thick}}, color);                            // bottom
    // The side bars stop short of the top and bottom bars, so each corner is covered once.
    AddPiece(batch, white, {{min.x, min.y + thick}, {min.x + thick, max.y - thick}}, color); // left
    AddPiece(batch, white, {{max.x - thick, min.y + thick}, {max.x, max.y - thick}}, color); // right
}

// Must run before the item's first AddPiece. The mask is kept as a pointer into the item, which
// has to stay alive while it is drawn.
void CanvasDrawer::BeginItem(const Canvas::DrawItem& item) {
    clip_ = item.clipped ? &item.clip : nullptr;
    // Rotations of the object and of its ancestors below the canvas, innermost first; each
    // turns the rectangles under it about its own pivot.
    turnCount_ = 0;
    for (const Transform* t = &item.object->GetTransform(); t && turnCount_ < kMaxTurns; t = t->Parent()) {
        const GameObject& object = t->GetGameObject();
        // Stops at the canvas, whose own rotation is thereby left out. Unrotated objects are
        // skipped below without using up one of the kMaxTurns places.
        if (object.GetComponent<Canvas>()) break;
        if (IsIdentity(t->LocalRotation())) continue;
        const auto* rectTransform = object.GetComponent<RectTransform>();
        if (!rectTransform) continue;
        const Rect rect = t == &item.object->GetTransform() ? item.rect : rectTransform->CanvasRect();
        turns_[turnCount_++] = {rect.PointAt(rectTransform->Pivot()), t->LocalRotation()};
    }
}

Vector2 CanvasDrawer::ToScreen(Vector2 p) const {
    for (int i = 0; i < turnCount_; ++i) {
        const Turn& turn = turns_[i];
        Vector3 turned = turn.rotation * Vector3{p.x - turn.pivot.x, p.y - turn.pivot.y, 0};
        p = {turn.pivot.x + turned.x, turn.pivot.y + turned.y};
    }
    return {p.x * scale_, screenHeight_ - p.y * scale_};
}

Vector2 CanvasDrawer::PlacementScale(const Canvas::DrawItem& item) const {
    const auto* rectTransform = item.object->GetComponent<RectTransform>();
    return rectTransform ? rectTransform->ComputePlacement().scale : Vector2{1, 1};
}

// Needs a piece of positive width and height, because it divides by both; AddPiece checks that
// first.
bool CanvasDrawer::ClipPiece(Piece& piece) const {
    if (!clip_) return true;
    const float width = piece.max.x - piece.min.x, height = piece.max.y - piece.min.y;
    const float left = std::max(piece.min.x, clip_->x), right = std::min(piece.max.x, clip_->x + clip_->width);
    const float bottom = std::max(piece.min.y, clip_->y), top = std::min(piece.max.y, clip_->y + clip_->height);
    if (right <= left || top <= bottom) return false;
    // u runs with x; v runs down, from the top edge (v0) to the bottom one (v1).
    const float du = piece.u1 - piece.u0, dv = piece.v1 - piece.v0;
    // The image coordinates move in proportion to the edges. A piece from x 0 to 100 with u 0 to
    // 1, under a mask that starts at 25, begins at u 0.25; if its height is 100 and the mask cuts
    // the top 20, v begins at 0.2.
    const float u0 = piece.u0 + du * (left - piece.min.x) / width, u1 = piece.u0 + du * (right - piece.min.x) / width;
    const float v0 = piece.v0 + dv * (piece.max.y - top) / height, v1 = piece.v0 + dv * (piece.max.y - bottom) / height;
    piece = {{left, bottom}, {right, top}, u0, v0, u1, v1};
    return true;
}

void CanvasDrawer::AddPiece(GeometryBatch& batch, const TextureCache::Region& region, const Piece& original,
                            Rgba8 color) {
    // Empty pieces come up normally, for instance from a nine-slice grid whose middle has shrunk
    // to nothing.
    if (original.max.x <= original.min.x || original.max.y <= original.min.y) return;
    Piece piece = original;
    if (!ClipPiece(piece)) return;
    const Vector2 topLeft = ToScreen({piece.min.x, piece.max.y});
    const Vector2 topRight = ToScreen(piece.max);
    const Vector2 bottomRight = ToScreen({piece.max.x, piece.min.y});
    const Vector2 bottomLeft = ToScreen(piece.min);
    // The corners go round the quad from the upper left, so the polygon does not cross itself.
    // They are turned one by one, after the cut, so a rotated item is cut along its own axes.
    const RenderVertex corners[4] = {
        MakeVertex(topLeft.x, topLeft.y, color, region.U(piece.u0), region.V(piece.v0)),
        MakeVertex(topRight.x, topRight.y, color, region.U(piece.u1), region.V(piece.v0)),
        MakeVertex(bottomRight.x, bottomRight.y, color, region.U(piece.u1), region.V(piece.v1)),
        MakeVertex(bottomLeft.x, bottomLeft.y, color, region.U(piece.u0), region.V(piece.v1)),
    };
    batch.AddPolygon(region.texture, corners);
}

bool CanvasDrawer::IsSliced(const Image& image) {
    const SpriteRef& sprite = image.GetSprite();
    return image.Type() == ImageType::Sliced && sprite && sprite->border.IsSet() && sprite->size.x > 0 &&
           sprite->size.y > 0;
}

// The image must have a sprite; both callers check. DrawImage and Ready share this result, so a
// texture made ahead is asked for at the size it is later drawn with.
float CanvasDrawer::ImagePixels(const Canvas::DrawItem& item, const Image& image) const {
    const Sprite& sprite = *image.GetSprite();
    const Rect rect = item.rect;
    const Vector2 spriteSize = sprite.size;
    const float longest = std::max(spriteSize.x, spriteSize.y);
    // A sliced sprite's borders keep their size whatever the rectangle, so the rectangle plays no
    // part here.
    if (IsSliced(image)) return longest * scale_ * std::max(PlacementScale(item).x, PlacementScale(item).y);
    // The more stretched axis decides, so neither is short of pixels: a 200 x 100 sprite in a 100
    // x 100 rectangle is stretched by 0.5 and 1, which gives 200 canvas units, or 100 pixels at
    // scale 0.5.
    if (spriteSize.x > 0 && spriteSize.y > 0)
        return longest * std::max(rect.width / spriteSize.x, rect.height / spriteSize.y) * scale_;
    return std::max(rect.width, rect.height) * scale_;
}

void CanvasDrawer::Ready(const Canvas::DrawItem& item) {
    if (const auto* image = dynamic_cast<const Image*>(item.graphic)) {
        if (!image->GetSprite()) return;
        const float pixels = ImagePixels(item, *image);
        // Asked before the allowance, so pictures already made cost nothing.
        if (textures_.Has(*image->GetSprite(), pixels)) return;
        if (readyImages_ <= 0) return;
        --readyImages_;
        textures_.Get(*image->GetSprite(), pixels);
        return;
    }
    const auto* text = dynamic_cast<const Text*>(item.graphic);
    const int pixelSize = text ? static_cast<int>(std::lround(text->FontSize() * scale_)) : 0;
    // Also leaves when the graphic is no Text, so the pointer is not null below.
    if (pixelSize < 1) return;
    for (const TextRun& run : text->Runs()) {
        if (run.kind != TextRun::Kind::Plain) continue;
        std::string_view rest = text->RunText(run);
        while (!rest.empty()) {
            const size_t newline = rest.find('\n');
            const std::string_view line = rest.substr(0, newline);
            rest = newline == std::string_view::npos ? std::string_view{} : rest.substr(newline + 1);
            if (line.empty() || texts_.Has(line, pixelSize)) continue;
            // The remaining lines wait for a later frame, which passes over those already made and
            // goes on from there.
            if (readyTexts_ <= 0) return;
            --readyTexts_;
            texts_.Get(line, pixelSize);
        }
    }
}

void CanvasDrawer::DrawImage(const Canvas::DrawItem& item, const Image& image, GeometryBatch& batch) {
    const Rgba8 color = ToRgba8(image.GetColor());
    const SpriteRef& sprite = image.GetSprite();
    const Rect rect = item.rect;
    TextureCache::Region region;
    const bool sliced = IsSliced(image);
    if (sprite) region = textures_.Get(*sprite, ImagePixels(item, image));
    const bool drawsSprite = region.IsValid();
    if (!drawsSprite) region = textures_.White(); // no sprite, or a missing image: its colour

    // A missing image falls through to the plain path, where the white region fills one rectangle.
    if (sliced && drawsSprite) {
        const Vector2 placementScale = PlacementScale(item);
        const SpriteBorder& border = sprite->border;
        const SliceAxis x = Slice(rect.x, rect.width, border.left * placementScale.x, border.right * placementScale.x,
                                  sprite->size.x, false);
        // Canvas y runs up, image v runs down from the top.
        const SliceAxis y = Slice(rect.y, rect.height, border.bottom * placementScale.y, border.top * placementScale.y,
                                  sprite->size.y, true);
        // Row 0 is the bottom one. The y coordinates are flipped, so the upper edge of a row, at
        // row + 1, holds the smaller v: coordinates 1, 0.8, 0.1, 0 give row 0 v from 0.8 down to
        // 1.
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < 3; ++column)
                AddPiece(batch, region,
                         {{x.position[column], y.position[row]},
                          {x.position[column + 1], y.position[row + 1]},
                          x.coordinate[column],
                          y.coordinate[row + 1],
                          x.coordinate[column + 1],
                          y.coordinate[row]},
                         color);
        return;
    }
    const Rect visible = image.VisibleRect(rect);
    const Rect uv = image.VisibleUv(); // lower-left origin, y up
    // Turns the y-up share into v running down: the lowest quarter, y 0 with height 0.25, becomes
    // v 0.75 to 1.
    AddPiece(batch, region, {visible.Min(), visible.Max(), uv.x, 1 - (uv.y + uv.height), uv.x + uv.width, 1 - uv.y},
             color);
}

// Works in two passes, because fitting and alignment need the width of each line before the first
// segment can be placed.
void CanvasDrawer::DrawText(const Canvas::DrawItem& item, const Text& text, GeometryBatch& batch) {
    const float lineHeight = text.FontSize() * textScale_; // canvas units
    const int pixelSize = static_cast<int>(std::lround(lineHeight * scale_));
    if (pixelSize < 1) return;

    // Measure: the segments of each line and the line widths, before the object's scale.
    segments_.clear();
    float lineWidths[kMaxLines] = {};
    int line = 0;
    auto addText = [&](std::string_view part) {
        const TextRenderer::Texture* texture = texts_.Get(part, pixelSize);
        if (!texture || texture->height <= 0) return;
        Segment segment;
        segment.texture = texture->texture;
        segment.width = lineHeight * static_cast<float>(texture->width) / static_cast<float>(texture->height);
        segment.line = line;
        lineWidths[line] += segment.width;
        segments_.push_back(segment);
    };
    for (const TextRun& run : text.Runs()) {
        if (run.kind == TextRun::Kind::Sprite) {
            const SpriteRef sprite = text.SpriteAt(run.spriteIndex);
            if (!sprite || sprite->size.y <= 0) continue;
            Segment segment;
            segment.width = lineHeight * sprite->size.x / sprite->size.y;
            // The segment is kept even if this region is invalid, so a missing picture leaves its
            // gap in the line.
            segment.sprite = textures_.Get(*sprite, std::max(segment.width, lineHeight) * scale_);
            segment.line = line;
            lineWidths[line] += segment.width;
            segments_.push_back(segment);
            continue;
        }
        std::string_view rest = text.RunText(run);
        // The line number carries over between runs, so text after an inline sprite stays on the
        // sprite's line.
        for (size_t newline = rest.find('\n'); newline != std::string_view::npos; newline = rest.find('\n')) {
            addText(rest.substr(0, newline));
            rest.remove_prefix(newline + 1);
            // Keeps the index inside lineWidths: text after the last allowed break is appended to
            // line kMaxLines - 1.
            if (line + 1 < kMaxLines) ++line;
        }
        addText(rest);
    }
    if (segments_.empty()) return;

    // Place: the block of lines aligned in the rectangle, each line aligned across it.
    const Vector2 scale = PlacementScale(item);
    if (scale.x <= 0 || scale.y <= 0) return;
    const Rect& rect = item.rect;
    // The item's rectangle already includes the object's scale. Layout is done without it, and the
    // scale is multiplied back in when each piece is built.
    const float width = rect.width / scale.x, height = rect.height / scale.y; // before the scale
    float widest = 0;
    for (int i = 0; i <= line; ++i) widest = std::max(widest, lineWidths[i]);
    const float fit = text.Overflow() == TextOverflow::Shrink
                          ? Text::FitScale({widest, static_cast<float>(line + 1) * lineHeight}, {width, height})
                          : 1.0f;
    const float fittedLine = lineHeight * fit;
    // Counts lines and not segments, so a line that produced no texture still takes its height.
    const float block = static_cast<float>(line + 1) * fittedLine;
    const int alignment = static_cast<int>(text.Alignment());
    // Relies on the alignment values running row by row in threes: 5 is row 1, column 2, middle
    // right.
    const int row = alignment / 3, column = alignment % 3; // upper/middle/lower, left/center/right
    // Height of the block's upper edge above the rectangle's bottom: for a height of 100 and a
    // block of 60 it is 100, 80 or 60.
    const float top = row == 0 ? height : (row == 1 ? (height + block) * 0.5f : block);
    const Color tint = text.GetColor();
    const Rgba8 textColor = ToRgba8(tint);
    const Rgba8 spriteColor = ToRgba8(Color::White().WithAlpha(tint.a));

    float x = 0;
    int current = -1;
    for (const Segment& segment : segments_) {
        // Segments were stored in line order, so a changed number means a new line, and x starts
        // again.
        if (segment.line != current) {
            current = segment.line;
            // Negative when an overflowing line is too wide: 140 units in 100 leave -40, so a
            // centred line starts at -20 and sticks out equally on both sides.
            const float free = width - lineWidths[current] * fit;
            x = column == 0 ? 0 : (column == 1 ? free * 0.5f : free);
        }
        const float lineTop = top - static_cast<float>(current) * fittedLine;
        const float segmentWidth = segment.width * fit;
        const Piece piece{{rect.x + x * scale.x, rect.y + (lineTop - fittedLine) * scale.y},
                          {rect.x + (x + segmentWidth) * scale.x, rect.y + lineTop * scale.y}};
        if (segment.texture) {
            TextureCache::Region whole;
            whole.texture = segment.texture;
            AddPiece(batch, whole, piece, textColor);
        } else if (segment.sprite.IsValid()) {
            AddPiece(batch, segment.sprite, piece, spriteColor);
        }
        x += segmentWidth;
    }
}

} // namespace engine
