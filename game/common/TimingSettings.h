#pragma once
// The player's timing settings, kept in the store: the audio offset (milliseconds the level's
// music clock is held back, so that arrows meet the hero's line when their note is heard on
// this player's speakers), the visual offset (milliseconds arrows are drawn ahead of where the
// clock puts them, for screens that show a frame late), the frame cap and the low-power mode.
// Values outside their range read as the nearest limit. Main thread only.

#include <array>
#include <cstdint>
#include <string_view>

namespace game {

class TimingSettings {
public:
    static constexpr std::string_view AudioOffsetKey = "AudioOffsetMs";
    static constexpr std::string_view VisualOffsetKey = "VisualOffsetMs";
    static constexpr std::string_view FrameCapKey = "FrameCap";
    static constexpr std::string_view LowPowerKey = "LowPower";
    static constexpr std::string_view VsyncKey = "Vsync";
    static constexpr int32_t MaxAudioOffsetMs = 300;
    static constexpr int32_t MaxVisualOffsetMs = 100;
    // Frames per second a player may cap at; 0 is no cap.
    static constexpr std::array<int32_t, 4> FrameCaps = {30, 60, 120, 0};
    static constexpr int32_t LowPowerFrameCap = 30;

    static int32_t AudioOffsetMs(); // -300 .. 300, default 0
    static void SetAudioOffsetMs(int32_t milliseconds);
    static int32_t VisualOffsetMs(); // -100 .. 100, default 0
    static void SetVisualOffsetMs(int32_t milliseconds);
    static int32_t FrameCap(); // one of FrameCaps, default 60
    static void SetFrameCap(int32_t framesPerSecond);
    static bool LowPower(); // default off
    static void SetLowPower(bool on);
    static bool Vsync(); // default on
    static void SetVsync(bool on);

    // The frames per second the game aims for: the cap, or 30 in low-power mode.
    static int32_t TargetFrameRate();
    // Hands the frame cap (or low power's) and vsync to the frame clocks, which the host paces
    // by, and the share of particles to the particle world: low power's times reduced motion's.
    static void Apply();
    static constexpr float LowPowerParticleShare = 0.5f;
    // The next frame cap after `framesPerSecond` in FrameCaps, wrapping.
    static int32_t NextFrameCap(int32_t framesPerSecond);
};

} // namespace game
