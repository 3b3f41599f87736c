#pragma once
// The settings popup of the main menu: the sound, music and vibration toggles (EasySetting on
// each, stored as "sound", "music" and "vibrate"), the timing settings (audio and visual
// offsets in steps of 1 ms, a held button repeating ever quicker and in bigger steps; the
// frame cap, low-power mode, the way to the calibration screen, which comes back here), the
// accessibility settings (colour-blind palette, reduced motion, large text), the language
// (following the system, or one the player picks, each named in its own language; the screens
// change at once) and the game's version. A popup of the menu scene; main thread only.

#include "game/common/AccessibilitySettings.h"
#include "game/common/UIPopup.h"

#include "engine/ui/Text.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace game {

class SettingPopup : public UIPopup {
public:
    static constexpr int32_t OffsetStepMs = 1;

    engine::Text* versionLabel = nullptr; // set by the scene
    engine::Text* audioOffsetLabel = nullptr;
    engine::Text* visualOffsetLabel = nullptr;
    engine::Text* frameCapLabel = nullptr;
    engine::Text* lowPowerLabel = nullptr;
    engine::Text* colorBlindLabel = nullptr;
    engine::Text* reducedMotionLabel = nullptr;
    engine::Text* largeTextLabel = nullptr;
    engine::Text* languageLabel = nullptr;

    // "Version 0.3.0": the version of this build.
    static std::string VersionText();
    // What the colour-blind button shows for `mode`.
    static std::string_view ColorBlindText(ColorBlindMode mode);
    // What the language row shows for a choice (Strings::Choice): the language's own name, or
    // the current language's word for following the system.
    static std::string_view LanguageText(std::string_view choice);
    // The choice after `choice`: following the system, then each language in turn.
    static std::string_view NextLanguage(std::string_view choice);

    void StepAudioOffset(int32_t steps);
    void StepVisualOffset(int32_t steps);
    void NextFrameCap();
    void ToggleLowPower();
    void NextLanguage();
    // Gives way to the calibration screen.
    void OpenCalibration();
    // Off, red-green, blue-yellow and round again; the next level is built in that palette.
    void NextColorBlind();
    // Particles change at once; the shake and the backdrop from the next level on.
    void ToggleReducedMotion();
    // Every label of the scene grows (or shrinks back) at once.
    void ToggleLargeText();

    void Show() override;

private:
    void ShowValues();
    void ShowAccessibility();
};

} // namespace game
