/*
 * Hands an address to SDL_OpenURL, copied into a string first because a string_view need not end
 * in a null character.
 */
#include "engine/platform/UrlOpener.h"

#include "engine/core/Log.h"

#include <SDL.h>

#include <string>

namespace engine {

bool SdlUrlOpener::Open(std::string_view url) {
    const std::string text(url);
    if (SDL_OpenURL(text.c_str()) != 0) {
        Log::Error("platform: could not open {}: {}", text, SDL_GetError());
        return false;
    }
    return true;
}

} // namespace engine
