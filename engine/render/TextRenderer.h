#pragma once
// Label text made into textures with SDL_ttf in DejaVu Sans Bold (fonts-dejavu-core). A text
// is rendered white, once per (text, pixel size), and tinted when drawn, so a label's colour
// and alpha fades never render it again; a label whose text changed makes a new texture, and
// textures not drawn for a while (kKeepFrames frames) are dropped. The pixel size is the height
// of a line in pixels. Lookups of texts already made allocate nothing.
//
// Without the font file every text is missing: logged once ("render: no font <path>: ..."),
// and labels draw nothing. Main thread only; made and destroyed with its SDL renderer.

#include "engine/render/StringHash.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

class TextRenderer {
public:
    static constexpr const char* kFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    static constexpr int kKeepFrames = 120;
    static constexpr int kMaxPixelSize = 512;

    struct Texture {
        SDL_Texture* texture = nullptr;
        int width = 0;  // pixels
        int height = 0; // pixels: the line height
    };

    explicit TextRenderer(SDL_Renderer* renderer, std::string fontPath = kFontPath);
    ~TextRenderer();
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;

    // The texture of `text` with lines `pixelSize` pixels high; null for empty text, a missing
    // font or a text SDL_ttf cannot render.
    const Texture* Get(std::string_view text, int pixelSize);
    // Whether `text` at `pixelSize` is made already (Get would not render it), keeping it alive.
    bool Has(std::string_view text, int pixelSize);
    // Counts frames for dropping unused textures; called once per drawn frame.
    void EndFrame();

    // Texts rendered so far (a check that unchanged labels are not rendered again).
    int Renders() const { return renders_; }

private:
    struct Font;
    struct Entry {
        Texture texture;
        int64_t lastUsed = 0; // frame
    };
    // One key per pixel size: the text follows a size prefix of four bytes.
    static void MakeKey(std::string& key, std::string_view text, int pixelSize);

    SDL_Renderer* renderer_;
    std::unique_ptr<Font> font_;
    std::unordered_map<std::string, Entry, StringHash, std::equal_to<>> cache_;
    std::string key_; // lookup buffer, reused
    int64_t frame_ = 0;
    int renders_ = 0;
    bool ttfStarted_ = false;
};

} // namespace engine
