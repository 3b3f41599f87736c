#pragma once
// The play screen: song name, difficulty in its colour, time left, score, the two fills of
// the tug-of-war bar and its icons, a pause button, and for a level that could not be loaded
// a one-line message (its font shrunk to fit the screen) and a Home button. Arguments of Init: [0] the level's name (any value, shown as text), [1] the
// difficulty, [2] the hero's icon, [3] the opponent's icon.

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
    engine::Text* message = nullptr;
    engine::GameObject* homeButton = nullptr;  // hidden until a load fails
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
    // The song's assets did not load: says so in words for the player (the details are in
    // the log) and offers the way back to the menu.
    void ShowLoadFailure(const std::string& songName);
    void ClickPause();
    void ClickHome();

    // The message line's width and largest font size (canvas units).
    static constexpr float kMessageWidth = 960;
    static constexpr float kMessageFontSize = 56;
    // The largest size up to `largest` at which `characters` of the label font fit `width`.
    static float FittingFontSize(size_t characters, float width, float largest);

    static std::string FormatTime(float timeLeft);
};

} // namespace game
