#include "engine/platform/SystemLocale.h"

#include <emscripten.h>

#include <algorithm>
#include <array>

namespace engine {
namespace {

// The browser's languages joined by commas ("de-DE,en") into `out` (cut to `size` bytes).
// clang-format off
EM_JS(void, BrowserLanguages, (char* out, int size), {
    const list = (navigator.languages && navigator.languages.length) ? navigator.languages
                 : (navigator.language ? [navigator.language] : []);
    stringToUTF8(list.join(","), out, size);
});
// clang-format on

} // namespace

std::vector<std::string> PlatformSystemLocale::PreferredLanguages() const {
    std::array<char, 512> joined{};
    BrowserLanguages(joined.data(), static_cast<int>(joined.size()));
    const std::string rest = joined.data();
    std::vector<std::string> languages;
    for (size_t start = 0; start < rest.size();) {
        const size_t comma = std::min(rest.find(',', start), rest.size());
        if (comma > start) languages.push_back(rest.substr(start, comma - start));
        start = comma + 1;
    }
    return languages;
}

} // namespace engine
