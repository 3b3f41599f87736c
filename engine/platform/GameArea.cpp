/*
 * Keeps the output whole up to the widest aspect, else cuts a centred full-height column from it.
 */
#include "engine/platform/GameArea.h"

#include <algorithm>
#include <cmath>

namespace engine {

GameArea GameArea::Within(int outputWidth, int outputHeight, float widestAspect) {
    if (outputWidth <= 0 || outputHeight <= 0) return {};
    if (widestAspect <= 0 || outputWidth <= static_cast<double>(outputHeight) * widestAspect)
        return {0, 0, outputWidth, outputHeight};
    // At 1920×1080 and 0.75 the width is 810, leaving x = 555.
    const int width =
        std::clamp(static_cast<int>(std::lround(outputHeight * static_cast<double>(widestAspect))), 1, outputWidth);
    return {(outputWidth - width) / 2, 0, width, outputHeight};
}

} // namespace engine
