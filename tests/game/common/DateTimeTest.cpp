/*
 * Checks the date-time type, a count of ticks since the start of year 1 at ten million per second,
 * and the wall clock that returns it. Parts and ticks are compared in both directions, then local
 * times are converted to and from UTC under a zone set for the test. The two ends of the range are
 * treated differently: a conversion that leaves years 1 to 9999 gives no value, while adding and
 * reading the clock stop at the nearer end.
 */
#include "game/common/DateTime.h"

#include "game/common/FixedWallClock.h"

#include "DateTimePrint.h"
#include "TimeZoneScope.h"

#include <gtest/gtest.h>

#include <limits>

namespace game {
namespace {

TEST(DateTimeTest, PartsAndTicksAgreeWithKnownCounts) {
    struct Case {
        DateTime::Parts parts;
        int64_t ticks;
    };
    // For 2026, add the 62'135'596'800 seconds from year 1 to 1970 to the Unix seconds:
    // 63'902'822'400, times ten million ticks. The last row shows that MaxTicks is itself a valid
    // moment, the final tick of 9999.
    const Case cases[] = {
        {{1, 1, 1, 0, 0, 0, 0}, 0},
        {{1970, 1, 1, 0, 0, 0, 0}, 621'355'968'000'000'000},
        // 1'767'225'600 Unix seconds.
        {{2026, 1, 1, 0, 0, 0, 0}, 639'028'224'000'000'000},
        {{2024, 2, 29, 12, 34, 56, 7}, 638'448'068'960'000'007},
        {{9999, 12, 31, 23, 59, 59, 9'999'999}, DateTime::MaxTicks},
    };
    for (const Case& c : cases) {
        std::optional<DateTime> time = DateTime::TryFromParts(c.parts);
        ASSERT_TRUE(time.has_value()) << c.ticks;
        EXPECT_EQ(time->Ticks(), c.ticks);
        EXPECT_EQ(DateTime(c.ticks).Breakdown(), c.parts) << c.ticks;
    }
}

TEST(DateTimeTest, PartsThatNameNoDateTimeAreRefused) {
    // Each row has one part just outside its range. A second of 60 is refused, so leap seconds
    // cannot be expressed, and the part below a second runs from 0 to 9'999'999.
    const DateTime::Parts cases[] = {
        {2023, 2, 29, 0, 0, 0, 0},
        {2024, 13, 1, 0, 0, 0, 0},
        {2024, 4, 31, 0, 0, 0, 0},
        {2024, 1, 0, 0, 0, 0, 0},
        {0, 12, 31, 0, 0, 0, 0},
        {10000, 1, 1, 0, 0, 0, 0},
        {2024, 1, 1, 24, 0, 0, 0},
        {2024, 1, 1, 0, 60, 0, 0},
        {2024, 1, 1, 0, 0, 60, 0},
        {2024, 1, 1, 0, 0, 0, -1},
        {2024, 1, 1, 0, 0, 0, DateTime::TicksPerSecond},
    };
    for (const DateTime::Parts& p : cases)
        EXPECT_FALSE(DateTime::TryFromParts(p).has_value()) << p.year << "-" << p.month << "-" << p.day;
}

TEST(DateTimeTest, DateIsMidnightOfTheSameDayAndAddingCrossesMonthsAndYears) {
    const DateTime afternoon = DateTime::FromParts(2026, 12, 31, 15, 20, 30);
    EXPECT_EQ(afternoon.Date(), DateTime::FromParts(2026, 12, 31));
    EXPECT_EQ(afternoon.AddDays(1), DateTime::FromParts(2027, 1, 1, 15, 20, 30));
    EXPECT_EQ(afternoon.AddSeconds(2 * 3600), DateTime::FromParts(2026, 12, 31, 17, 20, 30));
    EXPECT_EQ(afternoon.AddSeconds(9 * 3600), DateTime::FromParts(2027, 1, 1, 0, 20, 30));
    // 365 days back is 2025-12-31, and one more gives the 30th; the time of day stays.
    EXPECT_EQ(afternoon.AddDays(-366), DateTime::FromParts(2025, 12, 30, 15, 20, 30));
    EXPECT_LT(afternoon.Date(), afternoon);
}

TEST(DateTimeTest, UtcConversionFollowsTheZoneRulesOfThatMoment) {
    TimeZoneScope zone(kNewYork);
    const DateTime winterNoon = DateTime::FromParts(2026, 1, 15, 12);
    const DateTime summerNoon = DateTime::FromParts(2026, 7, 15, 12);
    // New York is five hours behind UTC in winter and four in summer, so the offset must come from
    // the date being converted and not from today.
    EXPECT_EQ(winterNoon.ToUtcTicks(), DateTime::FromParts(2026, 1, 15, 17).Ticks());
    EXPECT_EQ(summerNoon.ToUtcTicks(), DateTime::FromParts(2026, 7, 15, 16).Ticks());
    EXPECT_EQ(DateTime::FromUtcTicks(DateTime::FromParts(2026, 7, 15, 16).Ticks()), summerNoon);

    zone.Set(kTokyo);
    // Tokyo is nine hours ahead: 16:00 UTC becomes 01:00 on the next day.
    EXPECT_EQ(DateTime::FromUtcTicks(DateTime::FromParts(2026, 7, 15, 16).Ticks()),
              DateTime::FromParts(2026, 7, 16, 1));
}

TEST(DateTimeTest, UtcConversionKeepsTheTicksBelowASecond) {
    TimeZoneScope zone(kBerlin);
    const DateTime local = *DateTime::TryFromParts({2026, 3, 1, 10, 0, 0, 1'234'567});
    const std::optional<int64_t> utc = local.ToUtcTicks();
    ASSERT_TRUE(utc.has_value());
    // Berlin is one hour ahead on this date. A conversion that works in whole seconds has to put
    // the 1'234'567 ticks back.
    EXPECT_EQ(*utc, DateTime::TryFromParts({2026, 3, 1, 9, 0, 0, 1'234'567})->Ticks());
    EXPECT_EQ(DateTime::FromUtcTicks(*utc), local);
}

TEST(DateTimeTest, MomentsThatLeaveYearsOneTo9999AreNoValue) {
    TimeZoneScope zone(kTokyo);
    // Local 0001-01-01 05:00 in Tokyo is still year 0 in UTC.
    EXPECT_FALSE(DateTime::FromParts(1, 1, 1, 5).ToUtcTicks().has_value());
    // Nine hours ahead makes this exactly tick 0 in UTC, the first moment that is still allowed.
    EXPECT_TRUE(DateTime::FromParts(1, 1, 1, 9).ToUtcTicks().has_value());
    EXPECT_FALSE(DateTime::FromUtcTicks(DateTime::MaxTicks).has_value());
    EXPECT_FALSE(DateTime::FromUtcTicks(-1).has_value());
    EXPECT_FALSE(DateTime::FromUtcTicks(DateTime::MaxTicks + 1).has_value());
    // Adding the zone offset to this value would overflow, so the range has to be checked before
    // the sum.
    EXPECT_FALSE(DateTime::FromUtcTicks(std::numeric_limits<int64_t>::max()).has_value());

    zone.Set(kNewYork);
    EXPECT_FALSE(DateTime::FromUtcTicks(0).has_value());
    // Five hours later in UTC is 03:00 on the first day of year 10000.
    EXPECT_FALSE(DateTime::FromParts(9999, 12, 31, 22).ToUtcTicks().has_value());
}

TEST(DateTimeTest, AddingPastEitherEndOfTheYearsStandsAtThatEnd) {
    const DateTime last(DateTime::MaxTicks);
    const DateTime lastDay = DateTime::FromParts(9999, 12, 31);
    EXPECT_EQ(lastDay.AddDays(1), last);
    // Ends one second short of midnight, so the result is exact and not held at the end.
    EXPECT_EQ(lastDay.AddSeconds(86'399), DateTime::FromParts(9999, 12, 31, 23, 59, 59));
    EXPECT_EQ(last.AddSeconds(1), last);
    EXPECT_EQ(DateTime().AddSeconds(-1), DateTime());
    EXPECT_EQ(DateTime::FromParts(1, 1, 2).AddDays(-5), DateTime());
    // Multiplying these counts by the ticks of a day or second would overflow 64 bits, so the end
    // must be chosen without forming the product.
    for (int64_t count : {std::numeric_limits<int64_t>::max(), std::numeric_limits<int64_t>::min()}) {
        const DateTime end = count > 0 ? last : DateTime();
        EXPECT_EQ(lastDay.AddDays(count), end);
        EXPECT_EQ(DateTime().AddSeconds(count), end);
    }
}

TEST(WallClockTest, AClockOutsideTheYearsADateTimeHoldsReadsAsTheNearerEnd) {
    TimeZoneScope zone(kUtc);
    // Ten days past the last tick. The clock has to return some time, so it gives the nearer end
    // where FromUtcTicks gives no value.
    FixedWallClock clock(DateTime::MaxTicks + 10 * DateTime::TicksPerDay);
    EXPECT_EQ(clock.Now(), DateTime(DateTime::MaxTicks));
    clock.SetUtcTicks(-DateTime::TicksPerDay);
    EXPECT_EQ(clock.Now(), DateTime());
    clock.SetUtcTicks(DateTime::UnixEpochTicks);
    EXPECT_EQ(clock.Now(), DateTime::FromParts(1970, 1, 1));
}

} // namespace
} // namespace game
