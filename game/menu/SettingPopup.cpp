/*
 * Shows the stored settings on the popup's labels and changes one of them per button press.
 * Nothing is cached here: a handler reads the current value from the settings classes, writes the
 * next one back, applies it where running code must follow, and then rewrites the labels from what
 * is stored. ShowValues refreshes the whole popup and ends in ShowAccessibility, which the
 * accessibility handlers call alone. OpenCalibration is the exception, as it changes no setting
 * and swaps popups.
 */
#include "game/menu/SettingPopup.h"

#include "game/common/AccessibilitySettings.h"
#include "game/common/Strings.h"
#include "game/common/TimingSettings.h"
#include "game/common/UIManager.h"
#include "game/menu/CalibrationPopup.h"

#ifndef BEATROAD_VERSION
#error "the build defines BEATROAD_VERSION (the project version)"
#endif

namespace game {

std::string SettingPopup::VersionText() { return Strings::Format("settings.version", BEATROAD_VERSION); }

void SettingPopup::Show() {
    UIPopup::Show();
    // Written at each opening, so values changed while the popup was closed are shown.
    ShowValues();
}

std::string_view SettingPopup::LanguageText(std::string_view choice) {
    const Strings::Language* language = Strings::Find(choice);
    // A code that matches no language reads the same as following the system.
    return language ? language->name : Strings::Get("settings.languageSystem");
}

std::string_view SettingPopup::NextLanguage(std::string_view choice) {
    if (choice == Strings::FollowSystem) return Strings::Languages.front().code;
    // The bound leaves out the last entry, so i + 1 stays in range. The last language, like an
    // unknown code, drops through to FollowSystem and closes the cycle: with languages A and B the
    // order is system, A, B, system.
    for (size_t i = 0; i + 1 < Strings::Languages.size(); ++i)
        if (Strings::Languages[i].code == choice) return Strings::Languages[i + 1].code;
    return Strings::FollowSystem;
}

void SettingPopup::NextLanguage() {
    Strings::Instance().SetChoice(NextLanguage(Strings::Choice()));
    ShowValues(); // the rows' names follow by themselves; the values are written here
}

void SettingPopup::StepAudioOffset(int32_t steps) {
    // The sign of steps gives the direction: at 20 ms, -5 steps ask for 15 ms. The label is then
    // read back from the settings, so it shows the value they hold.
    TimingSettings::SetAudioOffsetMs(TimingSettings::AudioOffsetMs() + steps * OffsetStepMs);
    ShowValues();
}

void SettingPopup::StepVisualOffset(int32_t steps) {
    TimingSettings::SetVisualOffsetMs(TimingSettings::VisualOffsetMs() + steps * OffsetStepMs);
    ShowValues();
}

void SettingPopup::NextFrameCap() {
    TimingSettings::SetFrameCap(TimingSettings::NextFrameCap(TimingSettings::FrameCap()));
    // Applied after the write, so that it works from the new cap.
    TimingSettings::Apply();
    ShowValues();
}

void SettingPopup::ToggleLowPower() {
    TimingSettings::SetLowPower(!TimingSettings::LowPower());
    TimingSettings::Apply();
    ShowValues();
}

void SettingPopup::OpenCalibration() {
    Hide();
    UIManager::Instance().ShowPopup<CalibrationPopup>();
}

void SettingPopup::NextColorBlind() {
    // Only accessibility labels depend on this value, so the timing and language rows are left
    // alone.
    AccessibilitySettings::SetColorBlind(AccessibilitySettings::NextColorBlind(AccessibilitySettings::ColorBlind()));
    ShowAccessibility();
}

void SettingPopup::ToggleReducedMotion() {
    AccessibilitySettings::SetReducedMotion(!AccessibilitySettings::ReducedMotion());
    TimingSettings::Apply(); // the share of particles
    ShowAccessibility();
}

void SettingPopup::ToggleLargeText() {
    AccessibilitySettings::SetLargeText(!AccessibilitySettings::LargeText());
    // Labels already in the scene need the new scale too, hence the scene is passed.
    AccessibilitySettings::ApplyTextScale(GetGameObject().GetScene());
    ShowAccessibility();
}

std::string_view SettingPopup::ColorBlindText(ColorBlindMode mode) {
    switch (mode) {
    case ColorBlindMode::RedGreen: return Strings::Get("settings.redGreen");
    case ColorBlindMode::BlueYellow: return Strings::Get("settings.blueYellow");
    case ColorBlindMode::Off: break;
    }
    // Reached by Off and by a value outside the enum.
    return Strings::Get("common.off");
}

void SettingPopup::ShowAccessibility() {
    // A label the scene has not set is null and is skipped, here and in ShowValues.
    if (colorBlindLabel) colorBlindLabel->SetText(ColorBlindText(AccessibilitySettings::ColorBlind()));
    if (reducedMotionLabel)
        reducedMotionLabel->SetText(Strings::Get(AccessibilitySettings::ReducedMotion() ? "common.on" : "common.off"));
    if (largeTextLabel)
        largeTextLabel->SetText(Strings::Get(AccessibilitySettings::LargeText() ? "common.on" : "common.off"));
}

void SettingPopup::ShowValues() {
    if (audioOffsetLabel)
        audioOffsetLabel->SetText(Strings::Format("settings.milliseconds", TimingSettings::AudioOffsetMs()));
    if (visualOffsetLabel)
        visualOffsetLabel->SetText(Strings::Format("settings.milliseconds", TimingSettings::VisualOffsetMs()));
    if (frameCapLabel) {
        const int32_t cap = TimingSettings::FrameCap();
        // A cap of 0 or less means none. The explicit std::string gives both branches one type,
        // since Format returns a string and Get a view.
        frameCapLabel->SetText(cap > 0 ? Strings::Format("settings.framesPerSecond", cap)
                                       : std::string(Strings::Get("settings.noCap")));
    }
    if (lowPowerLabel) lowPowerLabel->SetText(Strings::Get(TimingSettings::LowPower() ? "common.on" : "common.off"));
    if (languageLabel) languageLabel->SetText(LanguageText(Strings::Choice()));
    if (versionLabel) versionLabel->SetText(VersionText());
    ShowAccessibility();
}

} // namespace game
