/*
 * Reads and writes three player settings straight through the key-value store, with no cached
 * copy, so a getter sees a change at once. Canvases hold their own copy of the text scale,
 * however, so ApplyTextScale has to run again after the large text setting changes.
 */
#include "game/common/AccessibilitySettings.h"

#include "engine/core/Scene.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Canvas.h"

#include <vector>

namespace game {

ColorBlindMode AccessibilitySettings::ColorBlind() {
    const int32_t stored = engine::Store().GetInt(ColorBlindKey, 0);
    // Anything other than 1 or 2, such as 3 or -1, reads as Off, so the cast never yields an
    // unnamed mode.
    return stored > 0 && stored < ModeCount ? static_cast<ColorBlindMode>(stored) : ColorBlindMode::Off;
}
void AccessibilitySettings::SetColorBlind(ColorBlindMode mode) {
    engine::Store().SetInt(ColorBlindKey, static_cast<int32_t>(mode));
}

ColorBlindMode AccessibilitySettings::NextColorBlind(ColorBlindMode mode) {
    // BlueYellow gives (2 + 1) % 3 = 0, which is Off.
    return static_cast<ColorBlindMode>((static_cast<int32_t>(mode) + 1) % ModeCount);
}

bool AccessibilitySettings::ReducedMotion() { return engine::Store().GetInt(ReducedMotionKey, 0) == 1; }
void AccessibilitySettings::SetReducedMotion(bool on) { engine::Store().SetInt(ReducedMotionKey, on ? 1 : 0); }

bool AccessibilitySettings::LargeText() { return engine::Store().GetInt(LargeTextKey, 0) == 1; }
void AccessibilitySettings::SetLargeText(bool on) { engine::Store().SetInt(LargeTextKey, on ? 1 : 0); }

float AccessibilitySettings::TextScale() { return LargeText() ? LargeTextScale : 1.0f; }
float AccessibilitySettings::ParticleShare() { return ReducedMotion() ? ReducedMotionParticleShare : 1.0f; }

void AccessibilitySettings::ApplyTextScale(engine::Scene& scene) {
    std::vector<engine::Canvas*> canvases;
    scene.FindObjectsOfType(canvases, true);
    const float scale = TextScale();
    for (engine::Canvas* canvas : canvases) canvas->textScale = scale;
}

} // namespace game
