#pragma once
// Shown 3 s after the hero is hit: how much of the song was played (the share its bar fills),
// a revive for a rewarded advertisement watched to the end (with none ready it says so), and
// "no thanks" back to the menu; also the level's score,
// the player notes struck and the song's best score. Arguments of Init: [0] the share of the
// song played (0 to 1), then a LevelResult (LevelResult::WithLead). May open and close any
// number of times in a level.

#include "game/common/UIPopup.h"
#include "game/gameplay/LevelResult.h"

#include "engine/audio/AudioSource.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <string>

namespace game {

class LosePopup : public UIPopup {
public:
    // Set by the scene.
    engine::Image* player = nullptr;
    engine::Image* enemy = nullptr;
    engine::Text* text = nullptr;
    engine::Text* summaryText = nullptr;
    engine::Text* bestText = nullptr;
    engine::AudioSource* failSound = nullptr;

    UIPopup* Init(const PopupArgs& param) override;
    void Revive();
    void NoThanks();

    // "<played × 100, rounded>% of the song played" ("lose.played" of the string table).
    static std::string PlayedText(float played);
};

} // namespace game
