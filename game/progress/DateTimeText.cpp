#include "game/progress/DateTimeText.h"

#include <fmt/format.h>

#include <charconv>

namespace game {
namespace {

constexpr uint64_t kLocalMark = uint64_t{1} << 63;
constexpr uint64_t kTicksMask = (uint64_t{1} << 62) - 1;

// std::from_chars takes an optional '-' and digits only (no '+', no spaces) and reports
// overflow; requiring it to consume everything makes the parse strict.
std::optional<int64_t> ParseInt64(std::string_view text) {
    int64_t value = 0;
    const char* end = text.data() + text.size();
    auto [stop, error] = std::from_chars(text.data(), end, value, 10);
    if (error != std::errc{} || stop != end) return std::nullopt;
    return value;
}

} // namespace

std::optional<std::string> DateTimeText::Encode(DateTime local) {
    std::optional<int64_t> utcTicks = local.ToUtcTicks();
    if (!utcTicks) return std::nullopt;
    // Unsigned arithmetic keeps the bit packing defined; the conversion back to int64 is
    // modular (C++20), which gives the negative value the text holds.
    const uint64_t packed = static_cast<uint64_t>(*utcTicks) | kLocalMark;
    return fmt::format("{}", static_cast<int64_t>(packed));
}

std::optional<DateTime> DateTimeText::Decode(std::string_view text) {
    std::optional<int64_t> packed = ParseInt64(text);
    if (!packed) return std::nullopt;
    const int64_t utcTicks = static_cast<int64_t>(static_cast<uint64_t>(*packed) & kTicksMask);
    return DateTime::FromUtcTicks(utcTicks);
}

std::string DateTimeText::EncodeUnixSeconds(int64_t seconds) { return fmt::format("{}", seconds); }

std::optional<int64_t> DateTimeText::DecodeUnixSeconds(std::string_view text) { return ParseInt64(text); }

} // namespace game
