/*
 * Adds the engine clock's advance since construction, converted from nanoseconds to ticks, to the
 * start moment; dividing the whole span per reading keeps rounding from accumulating.
 */
#include "game/common/RunningWallClock.h"

namespace game {
namespace {

constexpr engine::Nanos kNanosPerTick = engine::kNanosPerSecond / DateTime::TicksPerSecond;

} // namespace

RunningWallClock::RunningWallClock(int64_t startUtcTicks, const engine::Clock& clock)
    : startUtcTicks_(startUtcTicks), clock_(clock), clockAtStart_(clock.Now()) {}

int64_t RunningWallClock::UtcTicks() const { return startUtcTicks_ + (clock_.Now() - clockAtStart_) / kNanosPerTick; }

} // namespace game
