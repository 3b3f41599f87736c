#pragma once
// The player's accessibility settings, kept in the store: the colour-blind mode (which lane
// palette a level is built with), reduced motion (no camera shake, fewer particles, a backdrop
// that stands still) and large text (UI labels drawn 25 % larger, still shrunk to fit their
// rectangles). All are off by default, which is the game as it always looked; a stored value
// outside its range reads as off. Read when a level or a canvas is built and when a setting
// changes; main thread only.

#include <cstdint>
#include <string_view>

namespace engine {
class Scene;
}

namespace game {

// Off: the lane colours everyone sees. RedGreen: a palette told apart with deuteranopia and
// with protanopia. BlueYellow: one told apart with tritanopia.
enum class ColorBlindMode : int32_t { Off = 0, RedGreen = 1, BlueYellow = 2 };

class AccessibilitySettings {
public:
    static constexpr std::string_view ColorBlindKey = "ColorBlindMode";
    static constexpr std::string_view ReducedMotionKey = "ReducedMotion";
    static constexpr std::string_view LargeTextKey = "LargeText";
    static constexpr int32_t ModeCount = 3;
    static constexpr float LargeTextScale = 1.25f;
    static constexpr float ReducedMotionParticleShare = 0.4f;

    static ColorBlindMode ColorBlind(); // default Off
    static void SetColorBlind(ColorBlindMode mode);
    // The mode after `mode` in the order Off, RedGreen, BlueYellow, wrapping.
    static ColorBlindMode NextColorBlind(ColorBlindMode mode);
    static bool ReducedMotion(); // default off
    static void SetReducedMotion(bool on);
    static bool LargeText(); // default off
    static void SetLargeText(bool on);

    // How much larger UI labels are drawn: LargeTextScale with large text, else 1.
    static float TextScale();
    // The share of particles emitted: ReducedMotionParticleShare with reduced motion, else 1.
    static float ParticleShare();
    // Hands the text scale to every canvas of `scene`, shown or not.
    static void ApplyTextScale(engine::Scene& scene);
};

} // namespace game
