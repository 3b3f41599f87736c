#include "game/menu/SettingPopup.h"

#include <fmt/format.h>

#ifndef BEATROAD_VERSION
#error "the build defines BEATROAD_VERSION (the project version)"
#endif

namespace game {

std::string SettingPopup::VersionText() { return fmt::format("Version {}", BEATROAD_VERSION); }

void SettingPopup::Awake() {
    if (versionLabel) versionLabel->SetText(VersionText());
}

} // namespace game
