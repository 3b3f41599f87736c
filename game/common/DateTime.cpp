#include "game/common/DateTime.h"

#include "engine/core/Assert.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <limits>

namespace game {
namespace {

// A 64-bit time_t covers years 1 to 9999; the browser build's 32-bit one covers 1901 to 2038,
// and moments outside it have no local time there.

constexpr int64_t kDaysFromYearOneToUnixEpoch = DateTime::UnixEpochTicks / DateTime::TicksPerDay;
constexpr int64_t kSecondsPerMinute = 60;
constexpr int64_t kSecondsPerHour = 3'600;

bool IsTicksInRange(int64_t ticks) { return ticks >= 0 && ticks <= DateTime::MaxTicks; }

// Days since 0001-01-01 of a date with year 1 to 9999 and a valid month; the day may run
// past the month's end (localtime never does, but the arithmetic stays defined).
int64_t DaysFromCivil(int year, int month, int day) {
    using namespace std::chrono;
    const sys_days first{std::chrono::year{year} / std::chrono::month{static_cast<unsigned>(month)} / 1};
    return first.time_since_epoch().count() + (day - 1) + kDaysFromYearOneToUnixEpoch;
}

// Local ticks of the fields of a broken-down time; nullopt outside years 1 to 9999. A leap
// second (tm_sec 60) runs into the next minute.
std::optional<int64_t> TicksFromTm(const std::tm& tm) {
    const int64_t year = static_cast<int64_t>(tm.tm_year) + 1900;
    if (year < 1 || year > 9999 || tm.tm_mon < 0 || tm.tm_mon > 11) return std::nullopt;
    const int64_t days = DaysFromCivil(static_cast<int>(year), tm.tm_mon + 1, tm.tm_mday);
    const int64_t seconds = days * 86'400 + tm.tm_hour * kSecondsPerHour + tm.tm_min * kSecondsPerMinute + tm.tm_sec;
    const int64_t ticks = seconds * DateTime::TicksPerSecond;
    if (!IsTicksInRange(ticks)) return std::nullopt;
    return ticks;
}

} // namespace

DateTime::DateTime(int64_t ticks) : ticks_(ticks) {
    BR_ASSERT(IsTicksInRange(ticks), "a DateTime holds years 1 to 9999 only");
}

std::optional<DateTime> DateTime::TryFromParts(const Parts& p) {
    using namespace std::chrono;
    if (p.year < 1 || p.year > 9999 || p.month < 1 || p.month > 12 || p.day < 1) return std::nullopt;
    const year_month_day date{std::chrono::year{p.year}, std::chrono::month{static_cast<unsigned>(p.month)},
                              std::chrono::day{static_cast<unsigned>(p.day)}};
    if (!date.ok()) return std::nullopt;
    if (p.hour < 0 || p.hour > 23 || p.minute < 0 || p.minute > 59 || p.second < 0 || p.second > 59)
        return std::nullopt;
    if (p.subSecond < 0 || p.subSecond >= TicksPerSecond) return std::nullopt;
    const int64_t seconds = DaysFromCivil(p.year, p.month, p.day) * 86'400 + p.hour * kSecondsPerHour +
                            p.minute * kSecondsPerMinute + p.second;
    return DateTime(seconds * TicksPerSecond + p.subSecond);
}

DateTime DateTime::FromParts(int year, int month, int day, int hour, int minute, int second) {
    std::optional<DateTime> result = TryFromParts({year, month, day, hour, minute, second, 0});
    BR_ASSERT(result.has_value(), "DateTime::FromParts: no such date and time");
    return *result;
}

DateTime::Parts DateTime::Breakdown() const {
    using namespace std::chrono;
    const int64_t days = ticks_ / TicksPerDay;
    const int64_t inDay = ticks_ % TicksPerDay;
    const year_month_day date{sys_days{std::chrono::days{days - kDaysFromYearOneToUnixEpoch}}};
    const int64_t seconds = inDay / TicksPerSecond;
    return Parts{
        .year = static_cast<int>(date.year()),
        .month = static_cast<int>(static_cast<unsigned>(date.month())),
        .day = static_cast<int>(static_cast<unsigned>(date.day())),
        .hour = static_cast<int>(seconds / kSecondsPerHour),
        .minute = static_cast<int>(seconds / kSecondsPerMinute % 60),
        .second = static_cast<int>(seconds % 60),
        .subSecond = inDay % TicksPerSecond,
    };
}

std::optional<DateTime> DateTime::FromUtcTicks(int64_t utcTicks) {
    if (!IsTicksInRange(utcTicks)) return std::nullopt;
    // The epoch falls on a whole second, so this split is exact for every tick count >= 0.
    const int64_t seconds = utcTicks / TicksPerSecond - UnixEpochTicks / TicksPerSecond;
    if (seconds < std::numeric_limits<std::time_t>::min() || seconds > std::numeric_limits<std::time_t>::max())
        return std::nullopt;
    const auto unixSeconds = static_cast<std::time_t>(seconds);
    const int64_t subSecond = utcTicks % TicksPerSecond;
    // localtime_r need not look at TZ again; tzset makes a changed TZ take effect.
    tzset();
    std::tm local{};
    if (localtime_r(&unixSeconds, &local) == nullptr) return std::nullopt;
    std::optional<int64_t> ticks = TicksFromTm(local);
    if (!ticks || *ticks > MaxTicks - subSecond) return std::nullopt;
    return DateTime(*ticks + subSecond);
}

std::optional<int64_t> DateTime::ToUtcTicks() const {
    const Parts parts = Breakdown();
    std::tm local{};
    local.tm_year = parts.year - 1900;
    local.tm_mon = parts.month - 1;
    local.tm_mday = parts.day;
    local.tm_hour = parts.hour;
    local.tm_min = parts.minute;
    local.tm_sec = parts.second;
    local.tm_isdst = -1; // let the rules of that moment decide
    // mktime returns -1 both for failure and for 1969-12-31 23:59:59 UTC; only a success
    // fills tm_wday.
    local.tm_wday = -1;
    tzset();
    const std::time_t unixSeconds = std::mktime(&local);
    if (unixSeconds == static_cast<std::time_t>(-1) && local.tm_wday == -1) return std::nullopt;

    constexpr int64_t kMinSeconds = -UnixEpochTicks / TicksPerSecond;
    constexpr int64_t kMaxSeconds = (MaxTicks - UnixEpochTicks) / TicksPerSecond;
    const auto seconds = static_cast<int64_t>(unixSeconds);
    if (seconds < kMinSeconds || seconds > kMaxSeconds) return std::nullopt;
    return seconds * TicksPerSecond + UnixEpochTicks + parts.subSecond;
}

DateTime DateTime::AddSeconds(int64_t seconds) const { return AddTicks(seconds, TicksPerSecond); }

DateTime DateTime::AddDays(int64_t days) const { return AddTicks(days, TicksPerDay); }

DateTime DateTime::AddTicks(int64_t count, int64_t ticksEach) const {
    // Any count beyond these moves past an end from anywhere in the range, so the product
    // below never overflows.
    const int64_t most = MaxTicks / ticksEach + 1;
    const int64_t ticks = ticks_ + std::clamp(count, -most, most) * ticksEach;
    return DateTime(std::clamp<int64_t>(ticks, 0, MaxTicks));
}

DateTime DateTime::Date() const { return DateTime(ticks_ - ticks_ % TicksPerDay); }

} // namespace game
