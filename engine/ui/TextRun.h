#pragma once
// A label's text split for drawing: runs of plain text and inline sprites. The tag
// "<sprite=N>" (N a decimal index, digits only) draws sprite N of the label's sprite set in the
// line, the way the diamond is drawn in "+30<sprite=0>". A tag that does not read exactly so
// ("<sprite=>", "<sprite=x>", "<sprite=-1>", an unclosed "<sprite=2") stays plain text.
// Plain runs point into the text they were parsed from; parsing writes into a vector the
// caller keeps, so re-parsing a label of the same shape allocates nothing. Any thread.

#include <cstdint>
#include <string_view>
#include <vector>

namespace engine {

struct TextRun {
    enum class Kind { Plain, Sprite };

    Kind kind = Kind::Plain;
    uint32_t begin = 0;   // where the run (the plain text, or the whole tag) starts in the text, bytes
    uint32_t length = 0;  // bytes
    int spriteIndex = -1; // Sprite runs: index in the label's sprite set

    std::string_view TextOf(std::string_view text) const { return text.substr(begin, length); }
    bool operator==(const TextRun&) const = default;
};

// Replaces `out` with the runs of `text`, in order; adjacent plain text forms one run.
void ParseTextRuns(std::string_view text, std::vector<TextRun>& out);

} // namespace engine
