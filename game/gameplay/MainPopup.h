#pragma once
// The play screen: song name, difficulty in its colour, time left, score, the two fills of
// the tug-of-war bar and its icons, and a pause button. Arguments of Init: [0] the level's
// name (any value, shown as text), [1] the difficulty, [2] the hero's icon, [3] the
// opponent's icon.

#include "game/common/UIPopup.h"
#include "game/gameplay/SliderIcon.h"

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <string>

namespace game {

class MainPopup : public UIPopup {
public:
    // Set by the scene.
    engine::Text* levelText = nullptr;
    engine::Text* time = nullptr;
    engine::Text* difficult = nullptr;
    engine::Text* scoreText = nullptr;
    engine::Image* playerFill = nullptr;
    engine::Image* enemyFill = nullptr;
    engine::Image* playerIcon = nullptr;
    engine::Image* enemyIcon = nullptr;
    SliderIcon* slider = nullptr;

    UIPopup* Init(const PopupArgs& param) override;
    void UpdateScore(int score);
    void UpdateFill(float amount);
    // Minutes and seconds of the time left ("{0}:{1:00}": 75.6 s shows 1:15).
    void UpdateTime(float timeLeft);
    void ClickPause();

    static std::string FormatTime(float timeLeft);
};

} // namespace game
