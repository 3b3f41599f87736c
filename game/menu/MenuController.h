#pragma once
// The main menu scene's controller. When it is created it makes the start-up decision:
//   - the first entry into "Menu" in this run of the app (GlobalData::IsInit false) runs the
//     loading screen (FakeLoading): popup manager at 1 s, main menu at 2 s, hero at 3 s, then
//     the wait for an app-open ad; at its end start-up is finished (IsInit true, and diamonds
//     won when the game last ended before their payout was shown are paid), the app-open
//     ad and the banner are shown, and either the main menu stays with its music and the
//     loading screen is destroyed, or, while the tutorial was never played, the tutorial level
//     is loaded;
//   - every later entry (a return from a level) opens the main menu, its music, the hero and
//     the banner at once;
//   - a song named on the command line (PendingStartRequest) skips the loading screen and
//     starts that song's level through the level navigation.
//
// The buttons of the main menu call the Show... operations. Popups are opened by their class
// through the scene's popup manager, so a button works as soon as the scene registers its
// popup; until then HasPopup<T> is false and the scene builds the button disabled.
//
// It is the menu's hero model for the level navigation (MenuHero) while it lives. A single
// instance of the menu scene; main thread only.

#include "game/catalogue/MenuHero.h"
#include "game/catalogue/Song.h"
#include "game/common/Singleton.h"
#include "game/common/UIManager.h"
#include "game/menu/FakeLoading.h"

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

#include <vector>

namespace game {

class MenuController : public Singleton<MenuController>, public MenuHero {
public:
    static constexpr float LoadingSlotSeconds = 1.0f;

    // Set by the scene.
    engine::Handle<engine::GameObject> character; // the hero model of the main menu
    engine::Handle<FakeLoading> fakeLoading;
    SongRef tutorialSong;
    std::vector<SongRef> requestable; // every song a command line may name

    void ShowCharacter() override;
    void HideCharacter() override;
    // Each opens its popup over the main menu (the shop instead of it): Shop, UIRewardLogin,
    // LuckyPopup, RatePopup, SettingPopup; a popup that is not registered is not opened and the
    // main menu stays.
    void ShowShop();
    void ShowReward();
    void ShowLuckySpin();
    void ShowRate();
    void ShowSetting();
    // Play: the main menu gives way to the song menu (MenuScreen); BackToMainMenu is the way
    // back.
    void ShowSongMenu();
    void BackToMainMenu();

    // Whether the scene's popup manager has a popup of class T (after its Init).
    template <typename T>
    static bool HasPopup() {
        return UIManager::Instance().IsRegistered<T>();
    }

    void Awake() override;
    void OnDestroy() override;

private:
    void OpenMainMenu();
    void RunLoadingScreen();
    void EndStartup();
    bool TakeStartRequest();
    // Start-up of this run is over (GlobalData::IsInit): diamonds won when the game last
    // ended before their payout was shown are paid now.
    static void MarkStarted();
    SongRef FindSong(const std::string& name) const;
};

} // namespace game
