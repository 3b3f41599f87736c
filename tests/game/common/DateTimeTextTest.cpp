/*
 * Checks how date-times become text and come back. The stored form is one signed 64-bit decimal
 * number with UTC ticks in its low 62 bits and a mark in the top bit; encoding goes from local
 * time to UTC, and decoding goes back using the zone in force at that moment. Tests therefore set
 * a zone before they convert, and some change it between writing and reading. Plain Unix seconds
 * and a readable local form without a zone are covered as well.
 */
#include "game/common/DateTimeText.h"

#include "DateTimePrint.h"
#include "TimeZoneScope.h"

#include <gtest/gtest.h>

#include <charconv>
#include <limits>

namespace game {
namespace {

// The end check makes sure that the number fills the whole text. The checks are EXPECT and not
// ASSERT because a fatal assertion cannot be used in a function that returns a value.
int64_t ParseStored(const std::string& text) {
    int64_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    EXPECT_EQ(error, std::errc{}) << text;
    EXPECT_EQ(end, text.data() + text.size()) << text;
    return value;
}

// Worked by hand: 2026-01-01 is 1'767'225'600 Unix seconds, so 639'028'224'000'000'000
// ticks; with bit 63 set that reads as 639'028'224'000'000'000 - 2^63 as a signed value.
TEST(DateTimeTextTest, StoredTextPacksUtcTicksWithTheLocalMark) {
    TimeZoneScope zone(kUtc);
    const std::optional<std::string> text = DateTimeText::Encode(DateTime::FromParts(2026, 1, 1));
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(*text, "-8584343812854775808");

    // Unsigned, so that shifting right brings in zeros; a negative signed value would bring in
    // copies of its sign bit and spoil the comparison with 1.
    const uint64_t bits = static_cast<uint64_t>(ParseStored(*text));
    EXPECT_EQ(bits >> 63, 1u);
    EXPECT_EQ((bits >> 62) & 1, 0u);
    // The mask keeps bits 0 to 61. That is enough for any date-time, since the last tick of year
    // 9999 is about 3.16e18 and 2^62 is about 4.61e18.
    EXPECT_EQ(bits & ((uint64_t{1} << 62) - 1), 639'028'224'000'000'000u);
}

TEST(DateTimeTextTest, StoredTicksAreUtcWhateverTheLocalZone) {
    TimeZoneScope zone(kTokyo);
    // 09:00 in Tokyo is midnight UTC, hence the same text as in the test above.
    const std::optional<std::string> text = DateTimeText::Encode(DateTime::FromParts(2026, 1, 1, 9));
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(*text, "-8584343812854775808");
}

TEST(DateTimeTextTest, EveryStoredDateTimeIsNegativeAndReadsBackUnchanged) {
    const char* zones[] = {kUtc, kNewYork, kTokyo, kBerlin};
    // The first and last rows stay about a day inside the range, so no zone offset can push them
    // out of it. The others cover a time before 1970, the day of a clock change and odd ticks
    // below a second.
    const DateTime::Parts times[] = {
        {1, 1, 2, 0, 0, 0, 0},         {1969, 12, 31, 23, 59, 59, 9'999'999},
        {2026, 3, 29, 12, 0, 0, 5},    {2026, 7, 1, 8, 30, 15, 1'234'567},
        {9999, 12, 30, 23, 59, 59, 0},
    };
    for (const char* name : zones) {
        TimeZoneScope zone(name);
        for (const DateTime::Parts& parts : times) {
            const DateTime local = *DateTime::TryFromParts(parts);
            const std::optional<std::string> text = DateTimeText::Encode(local);
            ASSERT_TRUE(text.has_value()) << name << " " << parts.year;
            // The mark is the sign bit, so a stored date-time always starts with a minus.
            EXPECT_EQ(text->front(), '-') << *text;
            EXPECT_EQ(DateTimeText::Decode(*text), local) << name << " " << *text;
        }
    }
}

TEST(DateTimeTextTest, ReadingInAnotherZoneGivesTheSameMomentInTheNewLocalTime) {
    TimeZoneScope zone(kNewYork);
    const std::optional<std::string> text = DateTimeText::Encode(DateTime::FromParts(2026, 7, 1, 12)); // 16:00 UTC
    ASSERT_TRUE(text.has_value());

    zone.Set(kTokyo);
    // 16:00 UTC plus nine hours is 01:00 on the following day.
    EXPECT_EQ(DateTimeText::Decode(*text), DateTime::FromParts(2026, 7, 2, 1));
    zone.Set(kBerlin);
    // Berlin is two hours ahead in July, not one as in winter.
    EXPECT_EQ(DateTimeText::Decode(*text), DateTime::FromParts(2026, 7, 1, 18));
    zone.Set(kUtc);
    EXPECT_EQ(DateTimeText::Decode(*text), DateTime::FromParts(2026, 7, 1, 16));
}

TEST(DateTimeTextTest, ZoneChangesBetweenCallsAreSeenWithoutBeingAnnounced) {
    TimeZoneScope zone(kUtc);
    const std::optional<std::string> text = DateTimeText::Encode(DateTime::FromParts(2026, 7, 1, 16));
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(DateTimeText::Decode(*text), DateTime::FromParts(2026, 7, 1, 16));

    // Changes the zone without announcing it, so the conversion has to look up the zone on each
    // call and must not keep an earlier answer.
    zone.SetEnvironmentOnly(kTokyo);
    EXPECT_EQ(DateTimeText::Decode(*text), DateTime::FromParts(2026, 7, 2, 1));
    zone.SetEnvironmentOnly(kNewYork);
    // Noon in New York is 16:00 UTC in July. The text equals the one written under UTC because it
    // keeps no trace of the zone.
    EXPECT_EQ(DateTimeText::Encode(DateTime::FromParts(2026, 7, 1, 12)), text);
}

// 2026-10-25 in Berlin: at 01:00 UTC clocks go back from 03:00 to 02:00, so local 02:00 to
// 03:00 happens twice; 2026-03-29: at 01:00 UTC they jump from 02:00 to 03:00.
TEST(DateTimeTextTest, RepeatedAndSkippedHoursOfDaylightSavingStayUsable) {
    TimeZoneScope zone(kBerlin);
    const int64_t quarterHour = 15 * 60 * DateTime::TicksPerSecond;
    // These ticks are used as UTC, so the loop starts at 01:00 local time. Sixteen steps of a
    // quarter hour run to 03:00 UTC, well past the change at 01:00 UTC.
    const int64_t start = DateTime::FromParts(2026, 10, 24, 23).Ticks();
    for (int64_t utc = start; utc <= start + 16 * quarterHour; utc += quarterHour) {
        const std::optional<DateTime> local = DateTime::FromUtcTicks(utc);
        ASSERT_TRUE(local.has_value());
        const std::optional<std::string> text = DateTimeText::Encode(*local);
        ASSERT_TRUE(text.has_value());
        // Compares local times and not UTC ticks: inside the repeated hour two moments share one
        // local time, so the text may stand for the other one.
        EXPECT_EQ(DateTimeText::Decode(*text), local);
    }

    const DateTime skipped = DateTime::FromParts(2026, 3, 29, 2, 30);
    const std::optional<std::string> text = DateTimeText::Encode(skipped);
    ASSERT_TRUE(text.has_value());
    const std::optional<DateTime> read = DateTimeText::Decode(*text);
    ASSERT_TRUE(read.has_value());
    // No clock in Berlin showed 02:30 on that day. Taking it with the winter offset gives 01:30
    // UTC, read back as 03:30; the summer offset gives 00:30 UTC, read back as 01:30. Both are
    // accepted.
    EXPECT_TRUE(*read == skipped.AddSeconds(3600) || *read == skipped.AddSeconds(-3600));
}

TEST(DateTimeTextTest, DecodeTakesBitsZeroTo61AsUtcTicks) {
    TimeZoneScope zone(kUtc);
    // Bit 63 alone: tick 0.
    EXPECT_EQ(DateTimeText::Decode("-9223372036854775808"), DateTime(0));
    // No mark and bit 62 set are read the same way.
    EXPECT_EQ(DateTimeText::Decode("639028224000000000"), DateTime::FromParts(2026, 1, 1));
    // The ticks lie below 2^62, so this only adds bit 62. The sum still fits a positive signed
    // value, and decoding must ignore the extra bit.
    EXPECT_EQ(DateTimeText::Decode(std::to_string(639'028'224'000'000'000 | (int64_t{1} << 62))),
              DateTime::FromParts(2026, 1, 1));
    // All of bits 0 to 61 set lies beyond year 9999.
    EXPECT_FALSE(DateTimeText::Decode("-1").has_value());
}

TEST(DateTimeTextTest, MalformedTextIsNoValue) {
    // Only an optional minus followed by decimal digits is a number here, with nothing before or
    // after. Two of the rows lie one step beyond the smallest and largest 64-bit values and must
    // be refused, not wrapped or cut to the limit.
    const char* texts[] = {"",
                           "-",
                           "+1",
                           " -8584343812854775808",
                           "-8584343812854775808 ",
                           "-8584343812854775808\n",
                           "1.5",
                           "1e9",
                           "0x10",
                           "abc",
                           "--1",
                           "-9223372036854775809",
                           "9223372036854775808",
                           "99999999999999999999999",
                           "\xef\xbc\x91"}; // full-width digit one
    for (const char* text : texts) {
        EXPECT_FALSE(DateTimeText::Decode(text).has_value()) << '"' << text << '"';
        EXPECT_FALSE(DateTimeText::DecodeUnixSeconds(text).has_value()) << '"' << text << '"';
    }
    EXPECT_FALSE(DateTimeText::Decode(std::string_view("-1\0", 3)).has_value());
}

TEST(DateTimeTextTest, UnixSecondsRoundTripOverTheWholeRange) {
    // Unlike date-times, plain seconds have no calendar limit, so both ends of the 64-bit range
    // must survive.
    const int64_t values[] = {0, -1, 1'767'225'600, std::numeric_limits<int64_t>::max(),
                              std::numeric_limits<int64_t>::min()};
    for (int64_t seconds : values) {
        const std::string text = DateTimeText::EncodeUnixSeconds(seconds);
        EXPECT_EQ(text, std::to_string(seconds));
        EXPECT_EQ(DateTimeText::DecodeUnixSeconds(text), seconds);
    }
}

TEST(DateTimeTextTest, LocalTimesWithoutAUtcMomentInRangeCannotBeStored) {
    TimeZoneScope zone(kTokyo);
    // Midnight on the first day of year 1 in Tokyo is 15:00 UTC on the day before, which lies in
    // year 0.
    EXPECT_FALSE(DateTimeText::Encode(DateTime(0)).has_value());
}

} // namespace
} // namespace game

namespace game {
namespace {

TEST(DateTimeTextTest, LocalTextNamesExactlyOneExistingMoment) {
    EXPECT_EQ(DateTimeText::ParseLocal("2026-12-24T09:05:07"), DateTime::FromParts(2026, 12, 24, 9, 5, 7));
    EXPECT_EQ(DateTimeText::ParseLocal("0001-01-01T00:00:00"), DateTime());
    EXPECT_EQ(DateTimeText::ParseLocal("2028-02-29T23:59:59"), DateTime::FromParts(2028, 2, 29, 23, 59, 59));
    // Several rows have the right length and fail only on one character, such as a sign or space
    // in the year or a one-digit hour padded at the end. The later ones are well formed but name
    // no real time: month 13, a 29 February in 2027, hour 24, second 60, year 0.
    const char* refused[] = {
        "",
        "2026-12-24",
        "2026-12-24 09:05:07",  // a space for the T
        "2026-12-24T09:05:07Z", // a zone mark
        "2026-12-24T9:05:07 ",
        "+026-12-24T09:05:07",
        " 026-12-24T09:05:07",
        "2026-1a-24T09:05:07",
        "2026/12/24T09:05:07",
        "2026-13-01T00:00:00",
        "2027-02-29T00:00:00",
        "2026-12-24T24:00:00",
        "2026-12-24T23:60:00",
        "2026-12-24T23:59:60",
        "0000-12-24T00:00:00",
    };
    for (const char* text : refused) EXPECT_FALSE(DateTimeText::ParseLocal(text).has_value()) << '"' << text << '"';
}

TEST(DateTimeTextTest, LocalTextReadsBackWhatItWrites) {
    // A year below 1000 and one-digit parts show that zeros are filled in; ParseLocal needs these
    // fixed widths to read the text back.
    const DateTime moment = DateTime::FromParts(987, 6, 5, 4, 3, 2);
    EXPECT_EQ(DateTimeText::FormatLocal(moment), "0987-06-05T04:03:02");
    EXPECT_EQ(DateTimeText::ParseLocal(DateTimeText::FormatLocal(moment)), moment);
    // The sub-second part is dropped, not rounded up.
    EXPECT_EQ(DateTimeText::FormatLocal(DateTime(moment.Ticks() + DateTime::TicksPerSecond - 1)),
              "0987-06-05T04:03:02");
}

} // namespace
} // namespace game
