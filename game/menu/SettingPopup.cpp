#include "game/menu/SettingPopup.h"

#include "game/common/AccessibilitySettings.h"
#include "game/common/PlayerTexts.h"
#include "game/common/TimingSettings.h"
#include "game/common/UIManager.h"
#include "game/menu/CalibrationPopup.h"

#include <fmt/format.h>

#ifndef BEATROAD_VERSION
#error "the build defines BEATROAD_VERSION (the project version)"
#endif

namespace game {

std::string SettingPopup::VersionText() { return fmt::format("Version {}", BEATROAD_VERSION); }

void SettingPopup::Awake() {
    if (versionLabel) versionLabel->SetText(VersionText());
}

void SettingPopup::Show() {
    UIPopup::Show();
    ShowTiming();
    ShowAccessibility();
}

void SettingPopup::StepAudioOffset(int32_t steps) {
    TimingSettings::SetAudioOffsetMs(TimingSettings::AudioOffsetMs() + steps * OffsetStepMs);
    ShowTiming();
}

void SettingPopup::StepVisualOffset(int32_t steps) {
    TimingSettings::SetVisualOffsetMs(TimingSettings::VisualOffsetMs() + steps * OffsetStepMs);
    ShowTiming();
}

void SettingPopup::NextFrameCap() {
    TimingSettings::SetFrameCap(TimingSettings::NextFrameCap(TimingSettings::FrameCap()));
    TimingSettings::Apply();
    ShowTiming();
}

void SettingPopup::ToggleLowPower() {
    TimingSettings::SetLowPower(!TimingSettings::LowPower());
    TimingSettings::Apply();
    ShowTiming();
}

void SettingPopup::OpenCalibration() {
    Hide();
    UIManager::Instance().ShowPopup<CalibrationPopup>();
}

void SettingPopup::NextColorBlind() {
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
    AccessibilitySettings::ApplyTextScale(GetGameObject().GetScene());
    ShowAccessibility();
}

std::string_view SettingPopup::ColorBlindText(ColorBlindMode mode) {
    switch (mode) {
    case ColorBlindMode::RedGreen: return texts::RedGreen;
    case ColorBlindMode::BlueYellow: return texts::BlueYellow;
    case ColorBlindMode::Off: break;
    }
    return texts::Off;
}

void SettingPopup::ShowAccessibility() {
    if (colorBlindLabel) colorBlindLabel->SetText(ColorBlindText(AccessibilitySettings::ColorBlind()));
    if (reducedMotionLabel)
        reducedMotionLabel->SetText(AccessibilitySettings::ReducedMotion() ? texts::On : texts::Off);
    if (largeTextLabel) largeTextLabel->SetText(AccessibilitySettings::LargeText() ? texts::On : texts::Off);
}

void SettingPopup::ShowTiming() {
    if (audioOffsetLabel) audioOffsetLabel->SetText(fmt::format("{:+} ms", TimingSettings::AudioOffsetMs()));
    if (visualOffsetLabel) visualOffsetLabel->SetText(fmt::format("{:+} ms", TimingSettings::VisualOffsetMs()));
    if (frameCapLabel) {
        const int32_t cap = TimingSettings::FrameCap();
        frameCapLabel->SetText(cap > 0 ? fmt::format("{} fps", cap) : "No cap");
    }
    if (lowPowerLabel) lowPowerLabel->SetText(TimingSettings::LowPower() ? texts::On : texts::Off);
}

} // namespace game
