#pragma once
// Where the game is drawn in a host's window: the whole output, or, on a window wider than the
// game's widest shape, the largest centred rectangle of that shape with bars at the sides
// (the portrait layout stays whole on a landscape screen). Pixels of the renderer's output,
// origin at the top left. The input's screen size and pointer positions are those of the
// area; the renderer draws into it and paints the bars. Any size from 1 × 1 up works; an
// area is never less than 1 pixel wide or high unless the output is empty.

namespace engine {

struct GameArea {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    // `widestAspect` is the widest width / height the game takes; 0 or less: the whole output.
    static GameArea Within(int outputWidth, int outputHeight, float widestAspect);

    bool operator==(const GameArea&) const = default;
};

} // namespace engine
