#pragma once
// Turns the rainbow timer's flag into the offer: one second of real time after each enabling
// of its object (the main menu panel), if the tutorial level has been played and
// DGManager::Showable is raised, it opens RainbowPopup, stores the moment in "rainbowTime"
// (Unix seconds of the wall clock) and lowers the flag. Main thread only.

#include "engine/core/Component.h"

#include <string>

namespace game {

class RainbowTime : public engine::Component {
public:
    static constexpr float kDelaySeconds = 1; // real time after the enabling

    std::string rainbowTime = "rainbowTime";

    void ShowRainbow();

    void OnEnable() override;
};

} // namespace game
