/*
 * Loads the window placement with checks and saves it in two separate parts, so a change of size
 * leaves the fullscreen flag alone and the other way round.
 */
#include "engine/platform/WindowPlacement.h"

#include "engine/core/Log.h"

namespace engine {

WindowPlacement WindowPlacement::Read(KeyValueStore& store) {
    WindowPlacement placement;
    placement.fullscreen = store.GetInt(FullscreenKey, 0) == 1;
    // One side alone counts as no size; the fullscreen flag read above is still returned.
    if (!store.HasKey(WidthKey) || !store.HasKey(HeightKey)) return placement;
    const int width = store.GetInt(WidthKey, 0), height = store.GetInt(HeightKey, 0);
    // Both ends are allowed: 1 and 16000 pass, 0 and 16001 do not.
    if (width < 1 || height < 1 || width > kLargest || height > kLargest) {
        Log::Warning("platform: the stored window size {}x{} is no size; opening at the default", width, height);
        return placement;
    }
    placement.width = width;
    placement.height = height;
    return placement;
}

void WindowPlacement::WriteSize(KeyValueStore& store, int width, int height) {
    store.Commit(StoreWrites().SetInt(WidthKey, width).SetInt(HeightKey, height));
}

void WindowPlacement::WriteFullscreen(KeyValueStore& store, bool fullscreen) {
    store.SetInt(FullscreenKey, fullscreen ? 1 : 0);
}

} // namespace engine
