#include "game/common/DateTimeText.h"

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

// The digits of text[from, from + count) as a number; nullopt when any of them is not a digit.
std::optional<int> Digits(std::string_view text, size_t from, size_t count) {
    int value = 0;
    for (size_t i = from; i < from + count; ++i) {
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
        value = value * 10 + (text[i] - '0');
    }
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

std::optional<DateTime> DateTimeText::ParseLocal(std::string_view text) {
    constexpr std::string_view kShape = "0000-00-00T00:00:00";
    if (text.size() != kShape.size()) return std::nullopt;
    for (size_t i = 0; i < kShape.size(); ++i)
        if (kShape[i] != '0' && text[i] != kShape[i]) return std::nullopt;
    std::optional<int> year = Digits(text, 0, 4), month = Digits(text, 5, 2), day = Digits(text, 8, 2);
    std::optional<int> hour = Digits(text, 11, 2), minute = Digits(text, 14, 2), second = Digits(text, 17, 2);
    if (!year || !month || !day || !hour || !minute || !second) return std::nullopt;
    return DateTime::TryFromParts(
        {.year = *year, .month = *month, .day = *day, .hour = *hour, .minute = *minute, .second = *second});
}

std::string DateTimeText::FormatLocal(DateTime local) {
    const DateTime::Parts p = local.Breakdown();
    return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}", p.year, p.month, p.day, p.hour, p.minute, p.second);
}

} // namespace game
