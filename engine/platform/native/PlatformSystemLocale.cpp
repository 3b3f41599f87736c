#include "engine/platform/SystemLocale.h"

#include <SDL.h>

namespace engine {

std::vector<std::string> PlatformSystemLocale::PreferredLanguages() const {
    std::vector<std::string> languages;
    SDL_Locale* locales = SDL_GetPreferredLocales();
    if (!locales) return languages; // the system says nothing, or SDL could not ask it
    for (const SDL_Locale* locale = locales; locale->language; ++locale) {
        std::string tag = locale->language;
        if (locale->country) tag += std::string("-") + locale->country;
        languages.push_back(std::move(tag));
    }
    SDL_free(locales);
    return languages;
}

} // namespace engine
