#pragma once
// Identifier of a group of tweens ("SplashDone", a popup's show key): the text is hashed once,
// where the id is made, into 64 bits (FNV-1a), so tagging, finding and killing tweens by id
// never allocates or compares text. Id 0 means "no id". Any thread.

#include <cstdint>
#include <string_view>

namespace engine {

struct TweenId {
    uint64_t value = 0;

    constexpr TweenId() = default;
    constexpr explicit TweenId(uint64_t raw) : value(raw) {}
    constexpr TweenId(std::string_view text) : value(Hash(text)) {}
    constexpr TweenId(const char* text) : TweenId(std::string_view(text)) {}

    constexpr bool IsSet() const { return value != 0; }
    constexpr bool operator==(const TweenId&) const = default;

    static constexpr uint64_t Hash(std::string_view text) {
        if (text.empty()) return 0;
        uint64_t h = 14695981039346656037ull;
        for (char c : text) {
            h ^= static_cast<unsigned char>(c);
            h *= 1099511628211ull;
        }
        return h == 0 ? 1 : h; // a non-empty text never reads as "no id"
    }
};

} // namespace engine
