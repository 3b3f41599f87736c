#pragma once
// Which finger of a touch screen drives the single pointer: the first finger down, until it
// lifts. Fingers that touch meanwhile (a second thumb, a palm) are ignored, their moves and
// their lifts too, so several fingers never make the pointer jump or let go; the next finger
// down after the driving one lifted takes over. Finger ids are the platform's. Main thread.

#include <cstdint>
#include <optional>

namespace engine {

class PrimaryTouch {
public:
    enum class Phase { Down, Move, Up };

    // The pointer event that a finger's event makes, if any.
    std::optional<Phase> Filter(Phase phase, int64_t finger);

private:
    std::optional<int64_t> driving_;
};

} // namespace engine
