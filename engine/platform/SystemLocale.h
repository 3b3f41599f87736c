#pragma once
// The languages the player's system is set to, most preferred first, as language tags ("de",
// "es-MX", "en_GB"). The desktop asks SDL (SDL_GetPreferredLocales), the web build the
// browser (navigator.languages, then navigator.language); the headless host and tests give the
// list outright (FixedSystemLocale). An empty list means the system says nothing. Read when
// the game picks its language; main thread only.

#include "engine/core/Service.h"

#include <string>
#include <vector>

namespace engine {

class SystemLocale {
public:
    virtual ~SystemLocale() = default;
    virtual std::vector<std::string> PreferredLanguages() const = 0;
};

// The system's own list: SDL on the desktop, the browser on the web.
class PlatformSystemLocale final : public SystemLocale {
public:
    std::vector<std::string> PreferredLanguages() const override;
};

class FixedSystemLocale final : public SystemLocale {
public:
    explicit FixedSystemLocale(std::vector<std::string> languages = {"en"}) : languages_(std::move(languages)) {}
    std::vector<std::string> PreferredLanguages() const override { return languages_; }
    void Set(std::vector<std::string> languages) { languages_ = std::move(languages); }

private:
    std::vector<std::string> languages_;
};

// The installed locale, or null when the host installed none.
inline const SystemLocale* GetSystemLocale() { return Service<SystemLocale>::TryGet(); }

} // namespace engine
