#pragma once
// Draws the UI canvases of the active scene over the world, lowest sorting order first, each
// in its draw-list order (a parent before its children): images (a sprite tinted by the
// graphic colour, or a plain rectangle of it; Sliced keeps the sprite's border unstretched,
// Filled draws the visible share), and labels with their inline sprites. Buttons and toggles
// show through their graphics. Canvas units map to screen pixels by the canvas scale factor;
// an object's rotation (and its ancestors') turns its rectangle about its pivot.
//
// Text. A label's font size times its canvas's text scale is its line height in canvas units;
// lines break at "\n" only (no wrapping); each line is aligned in the rectangle, the block of
// lines too. A block larger than the rectangle is drawn smaller to fit it (Text::FitScale)
// unless the label overflows.
// An inline sprite is as high as the line, drawn white with the label's alpha. The label's
// colour tints its text textures when drawn, so fades never re-render text. Sprites and the
// border sizes of sliced images count one sprite pixel as one canvas unit.
//
// Items under a RectMask are cut to it (their unrotated pieces, image coordinates cut along),
// and items wholly outside it draw nothing. Their pictures and labels are still made ahead (the
// views a scroll list keeps ready beyond its sight, the other pages of a pager), at most
// kReadyImagesPerFrame new pictures and kReadyTextsPerFrame new labels a frame: an item then
// comes into sight with its textures made, and no frame makes many at once.
//
// The focus frame (FocusNavigator) is drawn around the focused widget, above everything else
// of that widget's canvas, while keys are in use. Steady frames allocate nothing. Main thread only, once per frame
// after the world.

#include "engine/core/Quaternion.h"
#include "engine/core/Vector2.h"
#include "engine/render/GeometryBatch.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/Canvas.h"

#include <vector>

namespace engine {

class Image;
class Text;
class TextRenderer;

class CanvasDrawer {
public:
    static constexpr int kMaxLines = 32;
    static constexpr int kMaxTurns = 8; // rotated ancestors taken into account
    static constexpr int kReadyImagesPerFrame = 2;
    static constexpr int kReadyTextsPerFrame = 4;

    CanvasDrawer(TextureCache& textures, TextRenderer& texts) : textures_(textures), texts_(texts) {}

    void DrawAll(GeometryBatch& batch);
    void Draw(Canvas& canvas, GeometryBatch& batch);

private:
    // Part of an image: a canvas rectangle and the matching image coordinates (0..1, v down).
    struct Piece {
        Vector2 min; // canvas units, lower left
        Vector2 max;
        float u0 = 0, v0 = 0, u1 = 1, v1 = 1; // u0/v0 at the left/top edge
    };
    struct Turn {
        Vector2 pivot; // canvas units
        Quaternion rotation;
    };
    struct Segment {
        SDL_Texture* texture = nullptr; // text, or null for a sprite
        TextureCache::Region sprite;
        float width = 0; // canvas units before the object's scale
        int line = 0;
    };

    void BeginItem(const Canvas::DrawItem& item);
    // Cuts a piece to the item's mask, moving its image coordinates with its edges; false
    // when nothing of it is left.
    bool ClipPiece(Piece& piece) const;
    void DrawImage(const Canvas::DrawItem& item, const Image& image, GeometryBatch& batch);
    // Makes the textures of an item its mask hides, within the frame's allowance.
    void Ready(const Canvas::DrawItem& item);
    static bool IsSliced(const Image& image);
    // How many pixels the image's sprite is drawn across, on its longest side.
    float ImagePixels(const Canvas::DrawItem& item, const Image& image) const;
    void DrawText(const Canvas::DrawItem& item, const Text& text, GeometryBatch& batch);
    void DrawFocusFrame(const Canvas::DrawItem& item, GeometryBatch& batch);
    void AddPiece(GeometryBatch& batch, const TextureCache::Region& region, const Piece& piece, Rgba8 color);
    Vector2 ToScreen(Vector2 canvasPoint) const;
    Vector2 PlacementScale(const Canvas::DrawItem& item) const;

    TextureCache& textures_;
    TextRenderer& texts_;
    std::vector<Canvas*> canvases_;
    std::vector<Segment> segments_;
    Turn turns_[kMaxTurns];
    int turnCount_ = 0;
    const Rect* clip_ = nullptr; // the mask of the item being drawn, canvas units
    float scale_ = 1;            // screen pixels per canvas unit
    float textScale_ = 1;        // the canvas's: labels' font sizes times this
    float screenHeight_ = 0;     // pixels
    int readyImages_ = 0;        // left in this frame's allowance
    int readyTexts_ = 0;
};

} // namespace engine
