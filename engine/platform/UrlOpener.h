#pragma once
// The platform's address opener: hands an address (a web page, the store's page of the game)
// to the system, which opens it in the browser or the store app. The desktop asks SDL
// (SdlUrlOpener, SDL_OpenURL); tests record the addresses asked for (RecordingUrlOpener).
// Open returns false when the platform could not hand the address on. Main thread only.

#include "engine/core/Service.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    virtual bool Open(std::string_view url) = 0;
};

class SdlUrlOpener final : public UrlOpener {
public:
    bool Open(std::string_view url) override;
};

class RecordingUrlOpener final : public UrlOpener {
public:
    bool Open(std::string_view url) override {
        opened_.emplace_back(url);
        return true;
    }
    const std::vector<std::string>& Opened() const { return opened_; }

private:
    std::vector<std::string> opened_;
};

// The installed opener, or null when the host installed none.
inline UrlOpener* GetUrlOpener() { return Service<UrlOpener>::TryGet(); }

} // namespace engine
