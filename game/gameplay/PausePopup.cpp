/*
 * Carries out the pause screen's choices through the level and the scene loader. Restart and Home
 * both stop the level before hiding the popup and changing scene, and request the interstitial
 * last.
 */
#include "game/gameplay/PausePopup.h"

#include "game/ads/AdsManager.h"
#include "game/catalogue/LevelManager.h"
#include "game/gameplay/GameManager.h"

namespace game {
namespace {

void RequestInterstitial() {
    if (AdsManager* ads = AdsManager::Instance()) ads->ShowInterstitial(nullptr);
}

} // namespace

void PausePopup::Resume() {
    GameManager::Instance().Resume();
    Hide();
}

void PausePopup::Restart() {
    GameManager::Instance().Stop();
    Hide();
    LevelManager::Instance().ReloadLevel();
    RequestInterstitial();
}

void PausePopup::Home() {
    GameManager::Instance().Stop();
    Hide();
    LevelManager::Instance().LoadToSceneMenu();
    RequestInterstitial();
}

} // namespace game
