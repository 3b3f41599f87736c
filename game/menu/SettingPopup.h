#pragma once
// The settings popup of the main menu: the sound, music and vibration toggles (EasySetting on
// each, stored as "sound", "music" and "vibrate") and the game's version. A popup of the menu
// scene; main thread only.

#include "game/common/UIPopup.h"

#include "engine/ui/Text.h"

#include <string_view>

namespace game {

class SettingPopup : public UIPopup {
public:
    engine::Text* versionLabel = nullptr;  // set by the scene

    // "Version 0.3.0": the version of this build.
    static std::string VersionText();

    void Awake() override;
};

} // namespace game
