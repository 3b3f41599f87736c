#pragma once
// Sets the process time zone (TZ) for as long as it lives and restores the previous one.
// Zones are POSIX rule strings so the tests need no time-zone database:
//   "UTC0", "EST5EDT,M3.2.0,M11.1.0" (New York), "JST-9" (Tokyo), "CET-1CEST,M3.5.0,M10.5.0/3" (Berlin).

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace game {

inline constexpr const char* kUtc = "UTC0";
inline constexpr const char* kNewYork = "EST5EDT,M3.2.0,M11.1.0";
inline constexpr const char* kTokyo = "JST-9";
inline constexpr const char* kBerlin = "CET-1CEST,M3.5.0,M10.5.0/3";

class TimeZoneScope {
public:
    explicit TimeZoneScope(const char* zone) {
        if (const char* current = std::getenv("TZ")) previous_ = current;
        Set(zone);
    }
    ~TimeZoneScope() {
        if (previous_) {
            Set(previous_->c_str());
        } else {
            unsetenv("TZ");
            tzset();
        }
    }
    TimeZoneScope(const TimeZoneScope&) = delete;
    TimeZoneScope& operator=(const TimeZoneScope&) = delete;

    // Moves the device to another zone inside the same scope.
    void Set(const char* zone) {
        setenv("TZ", zone, 1);
        tzset();
    }
    // Changes TZ the way the system does behind the game's back: the C library is not told,
    // so the code under test must call tzset itself.
    void SetEnvironmentOnly(const char* zone) { setenv("TZ", zone, 1); }

private:
    std::optional<std::string> previous_;
};

} // namespace game
