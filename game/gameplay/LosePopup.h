#pragma once
// Shown 3 s after the hero is hit: how much of the song is left, a revive for a rewarded
// advertisement watched to the end, and "no thanks" back to the menu; also the level's score,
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

    // "<(1 - played) × 100, no decimals>%, more to finish".
    static std::string LeftText(float played);
};

} // namespace game
