#pragma once
// The text forms of times in the key-value store.
//
// Date-time text: the decimal text of a signed 64-bit value whose bits 0 to 61 hold the
// moment as UTC ticks (100 ns since 0001-01-01 00:00:00 UTC), bit 63 set (the mark of a
// local date-time) and bit 62 clear; every stored date-time is therefore negative. Writing
// converts local to UTC with the time-zone rules for that moment, reading converts back
// with the rules in force when it is read: a date-time written in one zone and read in
// another reads as the same moment in the new local time.
//
// Unix-seconds text: the decimal text of whole seconds since 1970-01-01 00:00:00 UTC.
//
// Parsing is strict: the whole text, an optional leading '-', decimal digits, no spaces or
// '+', within the signed 64-bit range.
//
// Local text: "YYYY-MM-DDTHH:MM:SS", a local date-time as people and command lines write it
// (`--now`, the store tool), exactly 19 characters with every digit in place.
//
// Main thread only (time-zone state is global).

#include "game/common/DateTime.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace game {

class DateTimeText {
public:
    // nullopt when the local date-time has no UTC moment within years 1 to 9999.
    static std::optional<std::string> Encode(DateTime local);
    // nullopt for malformed text and for moments whose local time the C library cannot
    // give within years 1 to 9999.
    static std::optional<DateTime> Decode(std::string_view text);

    static std::string EncodeUnixSeconds(int64_t seconds);
    static std::optional<int64_t> DecodeUnixSeconds(std::string_view text);

    // nullopt unless the text is "YYYY-MM-DDTHH:MM:SS" naming an existing date and time.
    static std::optional<DateTime> ParseLocal(std::string_view text);
    // Whole seconds; the sub-second part is dropped.
    static std::string FormatLocal(DateTime local);
};

} // namespace game
