#include "game/gameplay/ChartScanner.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace game {
namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// One pass over the text with an explicit stack of open containers, so that deep nesting
// costs memory, never the call stack.
class Scanner {
public:
    Scanner(std::string_view text, ChartScanner::Handler& handler)
        : at_(text.data()), end_(text.data() + text.size()), handler_(handler) {}

    bool Run() {
        if (!Value()) return false;
        while (!open_.empty()) {
            SkipSpace();
            if (at_ == end_) return false;
            const bool inObject = open_.back() == Open::Object;
            const char close = inObject ? '}' : ']';
            if (*at_ == close) {
                ++at_;
                if (!Close(inObject)) return false;
                continue;
            }
            if (!justOpened_) {
                if (*at_ != ',') return false;
                ++at_;
            }
            justOpened_ = false;
            if (inObject && !Key()) return false;
            if (!Value()) return false;
        }
        SkipSpace();
        return at_ == end_;
    }

private:
    enum class Open : uint8_t { Object, Array };

    void SkipSpace() {
        const char* p = at_;
        while (p != end_ && IsSpace(*p)) ++p;
        at_ = p;
    }

    bool Close(bool inObject) {
        open_.pop_back();
        justOpened_ = false; // the enclosing container now has an element
        return inObject ? handler_.end_object() : handler_.end_array();
    }

    bool Key() {
        SkipSpace();
        std::string_view name;
        if (!String(name)) return false;
        SkipSpace();
        if (at_ == end_ || *at_ != ':') return false;
        ++at_;
        key_.assign(name);
        return handler_.key(key_);
    }

    bool Value() {
        SkipSpace();
        if (at_ == end_) return false;
        switch (*at_) {
        case '{': return OpenContainer(Open::Object);
        case '[': return OpenContainer(Open::Array);
        case '"': {
            std::string_view text;
            if (!String(text)) return false;
            string_.assign(text);
            return handler_.string(string_);
        }
        case 't': return Literal("true") && handler_.boolean(true);
        case 'f': return Literal("false") && handler_.boolean(false);
        case 'n': return Literal("null") && handler_.null();
        default: return Number();
        }
    }

    bool OpenContainer(Open kind) {
        ++at_;
        open_.push_back(kind);
        justOpened_ = true;
        constexpr size_t kUnknownSize = static_cast<size_t>(-1);
        return kind == Open::Object ? handler_.start_object(kUnknownSize) : handler_.start_array(kUnknownSize);
    }

    bool Literal(std::string_view word) {
        if (static_cast<size_t>(end_ - at_) < word.size() || std::string_view(at_, word.size()) != word) return false;
        at_ += word.size();
        return true;
    }

    // A string of plain ASCII without escapes; `text` is its content, without the quotes.
    bool String(std::string_view& text) {
        if (at_ == end_ || *at_ != '"') return false;
        const char* const start = at_ + 1;
        for (const char* p = start; p != end_; ++p) {
            const auto c = static_cast<unsigned char>(*p);
            if (c == '"') {
                text = std::string_view(start, static_cast<size_t>(p - start));
                at_ = p + 1;
                return true;
            }
            if (c == '\\' || c < 0x20 || c >= 0x80) return false;
        }
        return false;
    }

    // JSON's number grammar, then the value as nlohmann gives it: an integer that fits 64 bits
    // as signed (with a minus) or unsigned, anything else as a double.
    bool Number() {
        const char* const start = at_;
        const char* p = at_;
        const bool negative = p != end_ && *p == '-';
        if (negative) ++p;
        if (p == end_ || !IsDigit(*p)) return false;
        // The digits as one integer while it stays exact in a double (below 2^53).
        constexpr uint64_t kExact = uint64_t{1} << 53;
        uint64_t digits = 0;
        bool exact = true;
        auto take = [&](char c) {
            digits = digits * 10 + static_cast<uint64_t>(c - '0');
            exact = exact && digits < kExact;
        };
        if (*p == '0') {
            ++p;
        } else {
            while (p != end_ && IsDigit(*p) && exact) take(*p++);
            while (p != end_ && IsDigit(*p)) ++p, exact = false;
        }
        int fractionDigits = 0;
        bool isInteger = true;
        if (p != end_ && *p == '.') {
            isInteger = false;
            if (++p == end_ || !IsDigit(*p)) return false;
            for (; p != end_ && IsDigit(*p); ++p) {
                if (exact) take(*p);
                ++fractionDigits;
            }
        }
        if (p != end_ && (*p == 'e' || *p == 'E')) {
            isInteger = false;
            exact = false;
            if (++p != end_ && (*p == '+' || *p == '-')) ++p;
            if (p == end_ || !IsDigit(*p)) return false;
            while (p != end_ && IsDigit(*p)) ++p;
        }
        at_ = p;
        if (isInteger && exact)
            return negative ? handler_.number_integer(-static_cast<int64_t>(digits)) : handler_.number_unsigned(digits);
        // Both exact and 10^n exact: one correctly rounded division gives strtod's double.
        if (exact && fractionDigits <= 22) {
            const double value = static_cast<double>(digits) / kPowersOfTen[fractionDigits];
            return handler_.number_float(negative ? -value : value, string_);
        }
        if (isInteger) {
            if (negative) {
                int64_t value = 0;
                if (std::from_chars(start, p, value).ec == std::errc()) return handler_.number_integer(value);
            } else {
                uint64_t value = 0;
                if (std::from_chars(start, p, value).ec == std::errc()) return handler_.number_unsigned(value);
            }
        }
        double value = 0;
        // Out of range (an overflow, or an underflow that strtod would round): nlohmann decides.
        if (!ReadDouble(start, p, value) || !std::isfinite(value)) return false;
        return handler_.number_float(value, string_);
    }

    // The whole of [start, stop) as a double; false when it is not one or out of range.
    static bool ReadDouble(const char* start, const char* stop, double& value) {
#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 14000
        // The browser build's libc++ has no floating-point from_chars: strtod on a bounded
        // copy reads the same numbers (the page's locale is always "C").
        char text[64];
        const auto length = static_cast<size_t>(stop - start);
        if (length >= sizeof text) return false;
        std::memcpy(text, start, length);
        text[length] = '\0';
        char* end = nullptr;
        errno = 0;
        value = std::strtod(text, &end);
        return end == text + length && errno != ERANGE;
#else
        auto [end, error] = std::from_chars(start, stop, value);
        return error == std::errc() && end == stop;
#endif
    }

    static constexpr double kPowersOfTen[23] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                                1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

    const char* at_;
    const char* end_;
    ChartScanner::Handler& handler_;
    std::vector<Open> open_;
    bool justOpened_ = false; // the innermost container has no element yet
    std::string key_;         // the key being handed over, reused
    std::string string_;      // a string value being handed over, reused
};

} // namespace

bool ChartScanner::Scan(std::string_view text, Handler& handler) { return Scanner(text, handler).Run(); }

} // namespace game
