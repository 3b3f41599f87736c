#pragma once
// A local date-time of the device's wall clock: a count of ticks (units of 100 ns) since
// 0001-01-01 00:00:00 local time, for years 1 to 9999. It carries no time zone; comparisons
// compare the local tick counts only. Conversions to and from UTC apply the device's
// time-zone rules (the TZ environment variable) as they are at the moment of the call.
// Used for the stored reward and wheel times; main thread only (the C library's time-zone
// state is global).

#include <compare>
#include <cstdint>
#include <optional>

namespace game {

class DateTime {
public:
    static constexpr int64_t TicksPerSecond = 10'000'000;
    static constexpr int64_t TicksPerDay = 86'400 * TicksPerSecond;
    // 9999-12-31 23:59:59.9999999
    static constexpr int64_t MaxTicks = 3'155'378'975'999'999'999;
    // 1970-01-01 00:00:00, the Unix epoch, in ticks.
    static constexpr int64_t UnixEpochTicks = 621'355'968'000'000'000;

    struct Parts {
        int year = 1;          // 1 to 9999
        int month = 1;         // 1 to 12
        int day = 1;           // 1 to the length of the month
        int hour = 0;          // 0 to 23
        int minute = 0;        // 0 to 59
        int second = 0;        // 0 to 59
        int64_t subSecond = 0; // ticks, 0 to TicksPerSecond - 1

        friend bool operator==(const Parts&, const Parts&) = default;
    };

    DateTime() = default;             // 0001-01-01 00:00:00
    explicit DateTime(int64_t ticks); // ticks must be 0 to MaxTicks

    // The parts must name an existing date and time of day (asserted).
    static DateTime FromParts(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
    // nullopt when the parts name no date-time of years 1 to 9999.
    static std::optional<DateTime> TryFromParts(const Parts& parts);

    // The local date-time of a UTC moment, with the rules in force at that moment; nullopt
    // when the C library cannot convert it or the result falls outside years 1 to 9999.
    static std::optional<DateTime> FromUtcTicks(int64_t utcTicks);
    // This local date-time as a UTC moment in ticks; nullopt when the C library cannot
    // convert it or the moment falls outside years 1 to 9999 in UTC. A wall-clock time that
    // the local rules skip or repeat (a daylight-saving change) maps to one of the nearby
    // moments, as mktime decides.
    std::optional<int64_t> ToUtcTicks() const;

    int64_t Ticks() const { return ticks_; }
    Parts Breakdown() const;

    // Both saturate at the ends of years 1 to 9999: a day after 9999-12-31 is still
    // 9999-12-31 23:59:59.9999999.
    DateTime AddSeconds(int64_t seconds) const;
    DateTime AddDays(int64_t days) const;
    // Midnight at the start of the same local day.
    DateTime Date() const;

    friend auto operator<=>(const DateTime&, const DateTime&) = default;

private:
    DateTime AddTicks(int64_t count, int64_t ticksEach) const;

    int64_t ticks_ = 0;
};

} // namespace game
