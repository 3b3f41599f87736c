#pragma once
// A short notice that needs no tap: one line on a dark strip low on the screen, for a tap that
// cannot do what it offers (no video ready, not enough diamonds, a pack still to come). It
// stays HoldSeconds, then fades out over FadeSeconds, on app time, so it goes on fading while
// the level is paused. A new notice replaces the one shown and starts its time again. Taps go
// through it to what lies below.
//
// One per scene, on a canvas of its own above the scene's popups and below a full-screen ad
// (the scene builder makes it); Show finds the active scene's. Main thread only.

#include "engine/core/Component.h"

#include <string_view>

namespace engine {
class Image;
class Text;
} // namespace engine

namespace game {

class Toast : public engine::Component {
public:
    static constexpr float HoldSeconds = 2.0f; // app time, fully shown
    static constexpr float FadeSeconds = 0.4f; // app time, then gone

    // Set by the scene builder.
    engine::Image* strip = nullptr;
    engine::Text* label = nullptr;
    float stripAlpha = 1; // the strip's alpha while fully shown

    // Shows `text` on the active scene's notice; without one it is only logged. False then.
    static bool Show(std::string_view text);

    void Display(std::string_view text);
    bool IsShowing() const;
    // The text shown now; empty when none is.
    std::string_view Shown() const;

    void Update() override;

private:
    void SetAlpha(float share);

    float age_ = 0; // app seconds since the notice appeared
};

} // namespace game
