#pragma once
// Lets test failures show a DateTime as "2026-07-01 16:00:00.0000000 (ticks)" instead of bytes.

#include "game/common/DateTime.h"

#include <fmt/format.h>

#include <ostream>

namespace game {

inline void PrintTo(const DateTime& time, std::ostream* out) {
    const DateTime::Parts p = time.Breakdown();
    *out << fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}.{:07} ({})", p.year, p.month, p.day, p.hour, p.minute,
                        p.second, p.subSecond, time.Ticks());
}

} // namespace game
