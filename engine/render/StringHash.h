#pragma once
// A hash for maps keyed by std::string that are looked up with a std::string_view, so a
// per-frame lookup (an image path, a label's text) builds no string.

#include <cstddef>
#include <functional>
#include <string_view>

namespace engine {

struct StringHash {
    using is_transparent = void;
    size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
};

} // namespace engine
