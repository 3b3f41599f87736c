// Stored date-time text on arbitrary input. The first byte picks the device's time zone
// (including ones with daylight saving, so skipped and repeated hours are crossed); the rest
// is the stored text. When it decodes, encoding and decoding again must give the same local
// ticks. The Unix-seconds form must give back the same value through its text.
#include "game/common/DateTimeText.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string_view>

namespace {

void Check(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "datetime_fuzz: %s\n", what);
        std::abort();
    }
}

void UseZone(uint8_t pick) {
    static const char* const kZones[] = {"UTC0",
                                         "EST5EDT,M3.2.0,M11.1.0",
                                         "JST-9",
                                         "CET-1CEST,M3.5.0,M10.5.0/3",
                                         "<+1345>-13:45<+1445>,M9.5.0/2:45,M4.1.0/3:45",
                                         "<-03>3"};
    static int current = -1;
    const int zone = pick % static_cast<int>(std::size(kZones));
    if (zone == current) return;
    setenv("TZ", kZones[zone], 1);
    tzset();
    current = zone;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    UseZone(data[0]);
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);

    if (std::optional<game::DateTime> local = game::DateTimeText::Decode(text)) {
        const std::optional<std::string> stored = game::DateTimeText::Encode(*local);
        Check(stored.has_value(), "a decoded date-time cannot be stored again");
        Check(!stored->empty() && stored->front() == '-', "stored date-time text is not negative");
        const std::optional<game::DateTime> again = game::DateTimeText::Decode(*stored);
        Check(again.has_value(), "a stored date-time does not decode");
        Check(again->Ticks() == local->Ticks(), "date-time changed through its text");
    }

    if (std::optional<int64_t> seconds = game::DateTimeText::DecodeUnixSeconds(text))
        Check(game::DateTimeText::DecodeUnixSeconds(game::DateTimeText::EncodeUnixSeconds(*seconds)) == seconds,
              "Unix seconds changed through their text");
    return 0;
}
