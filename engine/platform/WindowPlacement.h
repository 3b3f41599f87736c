#pragma once
// The desktop window as the player left it: its size (window coordinates, not counting the
// desktop's scaling) and whether it was fullscreen, kept in the key-value store so the next
// start opens it the same way. Keys, all 32-bit integers, absent on a new installation:
//   "windowWidth", "windowHeight"   the last size of the window while it was not fullscreen
//   "windowFullscreen"              1: fullscreen (F11 or Alt+Return toggles it), else 0
// With nothing stored the window opens as it always did (the host's default size, windowed).
// Main thread only.

#include "engine/store/KeyValueStore.h"

#include <optional>
#include <string_view>

namespace engine {

struct WindowPlacement {
    static constexpr std::string_view WidthKey = "windowWidth";
    static constexpr std::string_view HeightKey = "windowHeight";
    static constexpr std::string_view FullscreenKey = "windowFullscreen";
    // Sizes a store may give back (a hand-edited or damaged one gives the default instead).
    static constexpr int kLargest = 16000;

    std::optional<int> width; // none: the host's default
    std::optional<int> height;
    bool fullscreen = false;

    static WindowPlacement Read(KeyValueStore& store);
    // One commit of both sides of the size.
    static void WriteSize(KeyValueStore& store, int width, int height);
    static void WriteFullscreen(KeyValueStore& store, bool fullscreen);
};

} // namespace engine
