/*
 * Turns text into white textures and caches them by pixel size and text. Get returns a cached
 * texture or renders one, and both Get and Has stamp the entry with the current frame. EndFrame
 * advances that frame count and now and then destroys textures whose stamp has grown old.
 */
#include "engine/render/TextRenderer.h"

#include "engine/core/Log.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cmath>
#include <cstring>

namespace engine {

struct TextRenderer::Font {
    TTF_Font* font = nullptr;
    float heightPerPoint = 1; // line height in pixels per point of size
    int pointSize = 0;        // the size set last

    ~Font() {
        if (font) TTF_CloseFont(font);
    }
    // Sets the size whose line height is closest to `pixels`.
    void SetLineHeight(int pixels) {
        // If a line is 1.2 pixels high per point, 48 pixels ask for 40 points. The floor of 1
        // keeps tiny heights from rounding to size 0.
        int points = std::max(1, static_cast<int>(std::lround(static_cast<float>(pixels) / heightPerPoint)));
        // pointSize changes only on success, so a failed change is tried again on the next call.
        if (points != pointSize && TTF_SetFontSize(font, points) == 0) pointSize = points;
    }
};

TextRenderer::TextRenderer(SDL_Renderer* renderer, std::string fontPath) : renderer_(renderer) {
    if (TTF_Init() != 0) {
        Log::Error("render: no font {}: {}", fontPath, TTF_GetError());
        return;
    }
    ttfStarted_ = true;
    constexpr int probe = 100;
    TTF_Font* font = TTF_OpenFont(fontPath.c_str(), probe);
    if (!font) {
        Log::Error("render: no font {}: {}", fontPath, TTF_GetError());
        return;
    }
    font_ = std::make_unique<Font>();
    font_->font = font;
    font_->pointSize = probe;
    font_->heightPerPoint = static_cast<float>(TTF_FontHeight(font)) / probe;
}

TextRenderer::~TextRenderer() {
    for (auto& [key, entry] : cache_) SDL_DestroyTexture(entry.texture.texture);
    // The font must be closed before TTF_Quit may shut the library down.
    font_.reset();
    if (ttfStarted_) TTF_Quit(); // SDL_ttf counts its users
}

void TextRenderer::MakeKey(std::string& key, std::string_view text, int pixelSize) {
    // The size prefix has a fixed length, so the same text at two sizes gives two keys; a 5-byte
    // text makes a 9-byte key with a 4-byte int.
    key.resize(sizeof(int) + text.size());
    std::memcpy(key.data(), &pixelSize, sizeof(int));
    std::memcpy(key.data() + sizeof(int), text.data(), text.size());
}

bool TextRenderer::Has(std::string_view text, int pixelSize) {
    if (!font_ || text.empty() || pixelSize <= 0) return true; // nothing to make
    // Capped just as in Get, so both build the same key for oversized requests.
    MakeKey(key_, text, std::min(pixelSize, kMaxPixelSize));
    auto it = cache_.find(std::string_view(key_));
    if (it == cache_.end()) return false;
    it->second.lastUsed = frame_;
    return true;
}

const TextRenderer::Texture* TextRenderer::Get(std::string_view text, int pixelSize) {
    if (!font_ || text.empty() || pixelSize <= 0) return nullptr;
    pixelSize = std::min(pixelSize, kMaxPixelSize);
    MakeKey(key_, text, pixelSize); // the buffer keeps its capacity between lookups
    if (auto it = cache_.find(std::string_view(key_)); it != cache_.end()) {
        it->second.lastUsed = frame_;
        // A null texture here is a remembered failure: the text is not rendered again while its
        // entry lives.
        return it->second.texture.texture ? &it->second.texture : nullptr;
    }

    Entry entry;
    entry.lastUsed = frame_;
    font_->SetLineHeight(pixelSize);
    const std::string line(text); // SDL_ttf wants a terminated string
    if (SDL_Surface* surface = TTF_RenderUTF8_Blended(font_->font, line.c_str(), SDL_Color{255, 255, 255, 255})) {
        if (SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, surface)) {
            SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
            entry.texture = {texture, surface->w, surface->h};
        }
        SDL_FreeSurface(surface);
    }
    ++renders_;
    // Stored even when rendering failed. Map entries do not move when others are added, so the
    // returned pointer holds until EndFrame drops the entry.
    auto& stored = cache_.emplace(key_, entry).first->second;
    return stored.texture.texture ? &stored.texture : nullptr;
}

void TextRenderer::EndFrame() {
    ++frame_;
    if (frame_ % 60 != 0) return;
    for (auto it = cache_.begin(); it != cache_.end();) {
        // Checked every 60 frames, so an entry goes 121 to 180 frames after its last use: one
        // stamped 0 survives frame 120 (120 is not above 120) and goes at 180.
        if (frame_ - it->second.lastUsed > kKeepFrames) {
            if (it->second.texture.texture) SDL_DestroyTexture(it->second.texture.texture);
            it = cache_.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace engine
