/*
 * Shows the level's fixed facts once in Init, then takes score, progress and time through the
 * Update methods while the song plays. Each widget is optional: one that the scene left null is
 * skipped. The pause button goes through GameManager, which decides whether pausing is allowed.
 */
#include "game/gameplay/MainPopup.h"

#include "game/catalogue/DifficultEx.h"
#include "game/common/Strings.h"
#include "game/common/UIManager.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/PausePopup.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace game {

UIPopup* MainPopup::Init(const PopupArgs& param) {
    if (levelText) levelText->SetText(param.ToText(0));
    const DifficultType type = param.Get<DifficultType>(1);
    if (difficult) {
        difficult->SetText(DifficultEx::GetShownName(type));
        difficult->SetColor(DifficultEx::GetColor(type));
    }
    if (playerIcon) playerIcon->SetSprite(param.Get<engine::SpriteRef>(2));
    if (enemyIcon) enemyIcon->SetSprite(param.Get<engine::SpriteRef>(3));
    // Puts both fills and the slider icon at the start of the song, whatever they showed before.
    UpdateFill(0);
    return UIPopup::Init(param);
}

void MainPopup::UpdateScore(int score) {
    if (scoreText) scoreText->SetText(Strings::Format("level.score", score));
}

// The two fills share one bar and always add up to 1: 0.3 for the player leaves 0.7 for the
// opponent.
void MainPopup::UpdateFill(float amount) {
    if (playerFill) playerFill->SetFillAmount(amount);
    if (enemyFill) enemyFill->SetFillAmount(1 - amount);
    if (slider) slider->UpdateSlider(amount);
}

std::string MainPopup::FormatTime(float timeLeft) {
    // A time span rounded to the millisecond; its minutes and seconds components.
    const long long millis = std::llround(std::max(0.0, static_cast<double>(timeLeft)) * 1000.0);
    const long long seconds = millis / 1000;
    // 59.9996 s rounds to 60000 ms and shows 1:00; a negative time shows 0:00. Whole hours are
    // dropped.
    return fmt::format("{}:{:02}", (seconds / 60) % 60, seconds % 60);
}

void MainPopup::UpdateTime(float timeLeft) {
    if (time) time->SetText(FormatTime(timeLeft));
}

void MainPopup::ClickPause() {
    GameManager& level = GameManager::Instance();
    if (!level.CanPause()) return; // a result popup is up: the level is over or held
    UIManager::Instance().ShowPopup<PausePopup>();
    level.Pause();
}

} // namespace game
