/*
 * Passes on the events of one finger at a time, remembering its id from down to up.
 */
#include "engine/input/PrimaryTouch.h"

namespace engine {

std::optional<PrimaryTouch::Phase> PrimaryTouch::Filter(Phase phase, int64_t finger) {
    if (phase == Phase::Down) {
        if (driving_) return std::nullopt;
        driving_ = finger;
        return phase;
    }
    // With no driving finger, the empty optional differs from every id, so stray moves and lifts
    // are dropped.
    if (driving_ != finger) return std::nullopt;
    if (phase == Phase::Up) driving_.reset();
    return phase;
}

} // namespace engine
