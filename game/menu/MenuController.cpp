/*
 * Starts the menu scene and switches between its popups. Awake picks one of three paths: the main
 * menu at once, a requested song, or the loading screen, whose callback leads to EndStartup. The
 * paths that finish a first start call MarkStarted, so that a later entry takes the short one. The
 * popup methods go through UIManager, which is initialised on each path before a popup is shown.
 */
#include "game/menu/MenuController.h"

#include "game/catalogue/SongMenu.h"

#include "game/ads/AdsManager.h"
#include "game/catalogue/LevelManager.h"
#include "game/catalogue/SongFinder.h"
#include "game/common/CurrentInstance.h"
#include "game/common/GlobalData.h"
#include "game/common/SoundManager.h"
#include "game/common/TimingSettings.h"
#include "game/common/UIManager.h"
#include "game/common/mainMenuPopup.h"
#include "game/menu/MenuScreen.h"
#include "game/menu/RatePopup.h"
#include "game/menu/SettingPopup.h"
#include "game/menu/StartRequest.h"
#include "game/progress/DataManager.h"
#include "game/progress/DiamondLabel.h"
#include "game/progress/LuckyPopup.h"
#include "game/progress/Shop.h"
#include "game/progress/UIRewardLogin.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/time/FrameTime.h"

namespace game {

void MenuController::Awake() {
    // Registered before the branches, since a start request can reach the level navigation before
    // Awake returns.
    CurrentInstance<MenuHero>::Set(*this, *this);
    if (GlobalData::Instance().IsInit()) {
        OpenMainMenu();
        return;
    }
    if (TakeStartRequest()) return;
    RunLoadingScreen();
}

void MenuController::OnDestroy() { CurrentInstance<MenuHero>::Clear(*this); }

void MenuController::OpenMainMenu() {
    UIManager::Instance().Init(nullptr);
    UIManager::Instance().ShowPopup<mainMenuPopup>();
    SoundManager::Instance().PlayMusic();
    ShowCharacter();
    if (AdsManager* ads = AdsManager::Instance()) ads->ShowBanner();
}

void MenuController::RunLoadingScreen() {
    TimingSettings::Apply();
    FakeLoading* loading = fakeLoading.Get();
    if (!loading) {
        engine::Log::Error("menu: the scene has no loading screen; opening the main menu");
        // No EndStartup follows on this path, so start-up is marked finished here; otherwise the
        // next entry would try the loading screen again.
        MarkStarted();
        OpenMainMenu();
        return;
    }
    loading->GetGameObject().SetActive(true);
    engine::Handle<MenuController> self(this);
    // The steps run in the order added: the popup manager is set up one slot before the first
    // popup is asked for.
    loading->sequence.push_back([] { UIManager::Instance().Init([] {}); });
    loading->sequence.push_back([] { UIManager::Instance().ShowPopup<mainMenuPopup>(); });
    loading->sequence.push_back([self] {
        if (MenuController* menu = self.Get()) menu->ShowCharacter();
    });
    loading->Invoke(LoadingSlotSeconds, [self] {
        if (MenuController* menu = self.Get()) menu->EndStartup();
    });
}

void MenuController::EndStartup() {
    MarkStarted();
    if (AdsManager* ads = AdsManager::Instance()) {
        ads->ShowOpenAd();
        ads->ShowBanner();
    }
    // The menu stays when the tutorial has been played or there is no song to play it with. In the
    // remaining case the level is loaded and the loading screen is not destroyed here.
    if (DataManager::Tutorial() || !tutorialSong) {
        if (!tutorialSong) engine::Log::Error("menu: no tutorial song; staying in the main menu");
        SoundManager::Instance().Init();
        SoundManager::Instance().PlayMusic();
        if (FakeLoading* loading = fakeLoading.Get()) GetGameObject().GetScene().Destroy(loading->GetGameObject());
        return;
    }
    LevelManager::Instance().ForcePlay(tutorialSong);
    SoundManager::Instance().Init();
}

void MenuController::MarkStarted() {
    GlobalData::Instance().SetIsInit(true);
    DiamondLabel::PayPending();
}

// A song named on the command line starts at once, without the loading screen.
bool MenuController::TakeStartRequest() {
    std::optional<StartRequest>& pending = PendingStartRequest();
    if (!pending) return false;
    // Copied before the reset, which destroys the value that pending refers to; clearing it makes
    // the request good for one start.
    const StartRequest request = *pending;
    pending.reset();
    MarkStarted();
    if (FakeLoading* loading = fakeLoading.Get()) GetGameObject().GetScene().Destroy(loading->GetGameObject());
    OpenMainMenu();
    SongRef song = FindSong(request.songName);
    if (!song) {
        engine::Log::Error("menu: no song named \"{}\"", request.songName);
        // Still true: the main menu is already open, so Awake must not go on to the loading
        // screen.
        return true;
    }
    // PlayNewSong is given just the song, so the difficulty has to be set on it beforehand.
    song->SetCurrentDifficult(request.difficulty);
    LevelManager::Instance().PlayNewSong(song);
    return true;
}

SongRef MenuController::FindSong(const std::string& name) const {
    // Works on a copy, so adding the tutorial song leaves requestable unchanged.
    std::vector<SongRef> songs = requestable;
    if (tutorialSong) songs.push_back(tutorialSong);
    return SongFinder(std::move(songs)).Find(name);
}

void MenuController::ShowCharacter() {
    if (engine::GameObject* hero = character.Get()) hero->SetActive(true);
}

void MenuController::HideCharacter() {
    if (engine::GameObject* hero = character.Get()) hero->SetActive(false);
}

void MenuController::ShowShop() {
    // Tested before hiding, or an unregistered shop would leave neither popup on screen.
    if (!HasPopup<Shop>()) return;
    UIManager::Instance().HidePopup<mainMenuPopup>();
    UIManager::Instance().ShowPopup<Shop>();
}

void MenuController::ShowReward() { UIManager::Instance().ShowPopup<UIRewardLogin>(); }

void MenuController::ShowLuckySpin() { UIManager::Instance().ShowPopup<LuckyPopup>(); }

void MenuController::ShowRate() { UIManager::Instance().ShowPopup<RatePopup>(); }

void MenuController::ShowSetting() { UIManager::Instance().ShowPopup<SettingPopup>(); }

void MenuController::ShowSongMenu() {
    if (!HasPopup<MenuScreen>()) return;
    UIManager::Instance().HidePopup<mainMenuPopup>();
    UIManager::Instance().ShowPopup<MenuScreen>();
}

void MenuController::BackToMainMenu() {
    // The song menu is told to leave before its popup is hidden; if none is found, the step is
    // skipped.
    if (SongMenu* songs = engine::ActiveScene().FindObjectOfType<SongMenu>()) songs->Leave();
    UIManager::Instance().HidePopup<MenuScreen>();
    UIManager::Instance().ShowPopup<mainMenuPopup>();
}

} // namespace game
