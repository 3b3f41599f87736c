#pragma once
// The quick way through a chart text: a JSON scanner that feeds the same SAX events as
// nlohmann's parser (keys, numbers as signed, unsigned or double, strings, literals, arrays
// and objects, in text order) to a handler, with std::from_chars for numbers and no copies
// beyond the key being read. It takes only what it can read exactly like nlohmann does and
// gives up (false) on anything else: text that is not JSON, strings with escapes or bytes
// beyond ASCII, numbers out of the double range, a byte-order mark. The caller then throws
// the handler away and parses the text again with nlohmann, which reads those texts or names
// their fault. No clock, no engine state, callable from any thread.

#include <nlohmann/json.hpp>

#include <string_view>

namespace game {

class ChartScanner {
public:
    using Handler = nlohmann::json_sax<nlohmann::json>;

    // True when the whole text was read and every event given to `handler`, which said yes
    // to each; false when the text is left to nlohmann (the handler is then half fed).
    static bool Scan(std::string_view text, Handler& handler);
};

} // namespace game
