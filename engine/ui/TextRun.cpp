/*
 * Splits text in one left-to-right pass into plain and sprite runs, which hold offsets rather than
 * copies and so fit only the string that was parsed. A '<' that opens no valid tag stays in the
 * plain run around it.
 */
#include "engine/ui/TextRun.h"

#include <algorithm>
#include <charconv>

namespace engine {
namespace {

constexpr std::string_view kSpriteTag = "<sprite=";
// More digits than any sprite set holds; keeps the index inside an int.
constexpr size_t kMaxIndexDigits = 6;

// The sprite index of a tag starting at `at`, and the tag's length; false if it is no tag.
bool ReadSpriteTag(std::string_view text, size_t at, int& index, size_t& length) {
    if (text.substr(at, kSpriteTag.size()) != kSpriteTag) return false;
    size_t digitsBegin = at + kSpriteTag.size();
    size_t close = text.find('>', digitsBegin);
    if (close == std::string_view::npos) return false;
    std::string_view digits = text.substr(digitsBegin, close - digitsBegin);
    if (digits.empty() || digits.size() > kMaxIndexDigits) return false;
    for (char c : digits)
        if (c < '0' || c > '9') return false;
    // Cannot fail or overflow: the checks above leave one to six decimal digits, so the result is
    // not tested.
    std::from_chars(digits.data(), digits.data() + digits.size(), index);
    length = close + 1 - at;
    return true;
}

void AppendPlain(std::vector<TextRun>& out, size_t begin, size_t length) {
    if (length == 0) return;
    if (!out.empty() && out.back().kind == TextRun::Kind::Plain && out.back().begin + out.back().length == begin) {
        out.back().length += static_cast<uint32_t>(length);
        return;
    }
    out.push_back({TextRun::Kind::Plain, static_cast<uint32_t>(begin), static_cast<uint32_t>(length), -1});
}

} // namespace

// "a<sprite=2>b" gives plain (begin 0, length 1), sprite 2 (begin 1, length 10) and plain (begin
// 11, length 1).
void ParseTextRuns(std::string_view text, std::vector<TextRun>& out) {
    out.clear();
    size_t plainBegin = 0;
    size_t at = text.find('<');
    while (at != std::string_view::npos) {
        int index = 0;
        size_t length = 0;
        if (ReadSpriteTag(text, at, index, length)) {
            AppendPlain(out, plainBegin, at - plainBegin);
            out.push_back({TextRun::Kind::Sprite, static_cast<uint32_t>(at), static_cast<uint32_t>(length), index});
            plainBegin = at + length;
        }
        // After a tag, plainBegin lies past its '>'; after a rejected '<', at + 1 is the larger,
        // so the search moves on either way.
        at = text.find('<', std::max(plainBegin, at + 1));
    }
    AppendPlain(out, plainBegin, text.size() - plainBegin);
}

} // namespace engine
