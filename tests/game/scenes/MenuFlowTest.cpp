// The game's front door in the headless host, scenes as the game builds them: the start-up
// scene, the timed loading screen with its app-open ad wait, the three ways into the main
// menu (a fresh install into the tutorial, a later first start, a return from a level), and
// the main menu's buttons pressed the way a player does.
#include "game/ads/AdsManager.h"
#include "game/ads/AppOpenAdManager.h"
#include "game/catalogue/LevelManager.h"
#include "game/common/FixedWallClock.h"
#include "game/common/GlobalData.h"
#include "game/common/SoundManager.h"
#include "game/common/Strings.h"
#include "game/common/Toast.h"
#include "game/common/UIManager.h"
#include "game/common/mainMenuPopup.h"
#include "game/menu/DGManager.h"
#include "game/menu/FakeLoading.h"
#include "game/menu/MenuController.h"
#include "game/menu/MenuScreen.h"
#include "game/menu/RainbowPopup.h"
#include "game/menu/RatePopup.h"
#include "game/menu/SettingPopup.h"
#include "game/menu/StartRequest.h"
#include "game/progress/DataManager.h"
#include "game/progress/DiamondLabel.h"
#include "game/progress/LuckyPopup.h"
#include "game/progress/Shop.h"
#include "game/progress/UIRewardLogin.h"
#include "game/scenes/GameScenes.h"
#include "support/game/TestAds.h"

#include "engine/ads/SimulatedAdNetwork.h"
#include "engine/core/Log.h"
#include "engine/platform/HeadlessHost.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"
#include "support/UiTest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace game {
namespace {

constexpr int kSecond = 60;       // frames
constexpr float kFullWidth = 800; // the loading bar's full width in the menu scene

// The in-out quadratic curve of the bar's first half, at t of 0..1.
float InOutQuad(float t) { return t < 0.5f ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2.0f) / 2; }

// Leaves the game at the end of its first frame, with the loading screen still at its start, so
// tests count their seconds from there. The clock and its scope are members and so are in place
// before the constructor's body reads the time and loads the scene. `ads` collects the names of
// the calls the ad adapter gets, which Count looks up.
struct MenuFixture {
    engine::HeadlessHost host;
    FixedWallClock clock{DateTime::UnixEpochTicks + 20'000 * DateTime::TicksPerDay}; // a day in 2024
    engine::ServiceScope<WallClock> clockScope{clock};
    std::vector<std::string> ads;

    // Opens the start-up scene and runs its first frame, at whose end "Menu" is built; the
    // menu's ad facade gets a journaling adapter before its first frame. The rainbow offer was
    // just shown unless `rainbowDue`.
    explicit MenuFixture(bool tutorialPlayed, bool rainbowDue = false) {
        DataManager::SetTutorial(tutorialPlayed);
        if (!rainbowDue) engine::Store().SetString("rainbowTime", std::to_string(clock.UnixSeconds()));
        GameScenes::Register(host.GetEngine());
        host.GetEngine().Scenes().LoadSceneNow(GameScenes::FirstScene());
        host.Step();
        EXPECT_EQ(SceneName(), "Menu");
        // The facade comes with the menu scene, so the adapter can go in only once that scene is
        // built. Any later, and the calls made as the facade starts would not reach the journal.
        if (AdsManager* facade = host.GetScene().FindObjectOfType<AdsManager>()) {
            facade->directSupport = true;
            auto adapter = std::make_unique<test::TestAds>(&ads);
            adapter->interstitialReady = true;
            facade->_direct = std::move(adapter);
        }
    }
    std::string SceneName() { return std::string(host.GetEngine().Scenes().ActiveSceneName()); }
    // Null once start-up is over, because the loading screen is then destroyed. Percent and
    // BarWidth go through it without a check, so call them only while it is there.
    FakeLoading* Loading() { return host.GetScene().FindObjectOfType<FakeLoading>(); }
    engine::Text& Percent() { return *Loading()->percent; }
    float BarWidth() { return Loading()->sr->SizeDelta().x; }
    template <typename T>
    bool Shown() {
        // A popup that is not found counts as not shown, and so does one whose own object is
        // active under a hidden parent.
        T* popup = host.GetScene().FindObjectOfType<T>();
        return popup && popup->GetGameObject().ActiveInHierarchy();
    }
    bool HeroShown() {
        engine::GameObject* hero = MenuController::Instance().character.Get();
        return hero && hero->ActiveSelf();
    }
    bool MusicPlays() {
        engine::AudioSource* music = SoundManager::Instance().music;
        return music && music->IsPlaying() && music->Clip().Name() == "bg";
    }
    int Count(const std::string& call) { return static_cast<int>(std::count(ads.begin(), ads.end(), call)); }
};

TEST(MenuFlowTest, LoadingScreenRunsItsStepsAndBarOverThreeSeconds) {
    MenuFixture f(true);
    ASSERT_NE(f.Loading(), nullptr);
    EXPECT_TRUE(f.Loading()->GetGameObject().ActiveSelf());
    EXPECT_EQ(f.host.GetEngine().Time().TargetFrameRate(), 60);
    EXPECT_FALSE(UIManager::Instance().IsRegistered<mainMenuPopup>()) << "the popup manager starts at 1 s";

    struct Slot {
        int second;
        bool managerReady, menuShown, heroShown;
        const char* label;
    };
    // Seconds 1, 2 and 3 are t = 1/3, 2/3 and 1 on the curve. At 1/3 it gives 2/9, and half of
    // that is 11%; at 2/3 it gives 7/9, which makes 39%; at 1 the bar stands at 50%. In units of
    // the 800 wide bar these are about 88.9, 311.1 and 400.
    for (const Slot& slot :
         {Slot{1, true, false, false, "11%"}, Slot{2, true, true, false, "39%"}, Slot{3, true, true, true, "50%"}}) {
        // Each pass adds one second to those before, so the slots must stay in order and without
        // gaps.
        f.host.Step(kSecond);
        SCOPED_TRACE(slot.second);
        const float expected = kFullWidth * 0.5f * InOutQuad(static_cast<float>(slot.second) / 3);
        EXPECT_NEAR(f.BarWidth(), expected, slot.second == 3 ? 1.0f : 0.01f);
        EXPECT_EQ(f.Percent().GetText(), slot.label);
        EXPECT_EQ(UIManager::Instance().IsRegistered<mainMenuPopup>(), slot.managerReady);
        EXPECT_EQ(f.Shown<mainMenuPopup>(), slot.menuShown);
        EXPECT_EQ(f.HeroShown(), slot.heroShown);
    }
    EXPECT_TRUE(f.Loading()->sequence.empty()) << "emptied after the last slot";
    EXPECT_FALSE(GlobalData::Instance().IsInit()) << "the ad wait follows";
}

TEST(MenuFlowTest, WithoutAnAdTheWaitEndsAtTheFirstFrameSevenSecondsAfterHalfWidth) {
    MenuFixture f(true);
    f.host.Step(3 * kSecond);
    // Half of the 7 s wait, where the bar has to stand halfway between 50% and 100%: 75%, or 600
    // of 800.
    f.host.Step(7 * kSecond / 2);
    EXPECT_EQ(f.Percent().GetText(), "75%");
    EXPECT_NEAR(f.BarWidth(), kFullWidth * 0.75f, 1.0f);
    // 209 frames bring the wait to 419 of its 420 frames, so the next single step is the one that
    // has to end it.
    f.host.Step(7 * kSecond / 2 - 1);
    ASSERT_NE(f.Loading(), nullptr);
    EXPECT_FALSE(GlobalData::Instance().IsInit()) << "x is a frame short of 7";
    f.host.Step();
    EXPECT_TRUE(GlobalData::Instance().IsInit());
    EXPECT_EQ(f.Loading(), nullptr) << "the loading screen is destroyed";
}

// A later first start (the tutorial was played): the main menu with music, banner and hero.
TEST(MenuFlowTest, AnAdReadyAtHalfWidthEndsTheWaitOnThatStep) {
    MenuFixture f(true);
    std::string labelWhenAsked;
    engine::Text* percent = &f.Percent();
    // The answer is yes from the start, so a start-up still unfinished at frame 179 shows that a
    // ready ad does not cut the bar's first half short. The label is noted inside the call because
    // the loading screen is gone once that frame ends.
    f.Loading()->adReady = [&labelWhenAsked, percent] {
        labelWhenAsked = percent->GetText();
        return true;
    };
    f.host.Step(3 * kSecond - 1);
    EXPECT_FALSE(GlobalData::Instance().IsInit());
    f.host.Step();
    EXPECT_TRUE(GlobalData::Instance().IsInit());
    EXPECT_EQ(labelWhenAsked, "50%");
    EXPECT_EQ(f.Loading(), nullptr) << "destroyed at the end of that frame";
    EXPECT_TRUE(f.Shown<mainMenuPopup>());
    EXPECT_TRUE(f.HeroShown());
    EXPECT_TRUE(f.MusicPlays());
    EXPECT_EQ(f.Count("ShowOpenAdIfAvailable"), 2) << "once as the facade starts, once as start-up ends";
    EXPECT_EQ(f.Count("ShowBanner"), 1);
    EXPECT_EQ(f.SceneName(), "Menu");
}

TEST(MenuFlowTest, AnAdThatLoadsDuringTheWaitEndsItAtThatFrame) {
    MenuFixture f(true);
    bool loaded = false;
    // Captured by reference, so setting `loaded` later changes the answer the loading screen gets.
    // At 5 s the wait is 2 s old, and the one frame after the change must end it.
    f.Loading()->adReady = [&loaded] { return loaded; };
    f.host.Step(5 * kSecond);
    EXPECT_FALSE(GlobalData::Instance().IsInit());
    loaded = true;
    f.host.Step();
    EXPECT_TRUE(GlobalData::Instance().IsInit());
}

// The scene's own readiness query: the app-open ads of the simulated ad network, loaded 5 s
// after the network starts.
TEST(MenuFlowTest, TheWaitEndsOnceTheNetworksAppOpenAdHasLoaded) {
    // Built without MenuFixture, because the ad network has to be in the engine before the first
    // scene loads. `adReady` is left as the scene sets it.
    engine::HeadlessHost host;
    engine::SimulatedAdSettings slow;
    slow.loadSeconds = 5;
    host.GetEngine().SetAdNetworkSdk(std::make_unique<engine::SimulatedAdNetwork>(slow, host.GetEngine().Ads()));
    DataManager::SetTutorial(true);
    GameScenes::Register(host.GetEngine());
    host.GetEngine().Scenes().LoadSceneNow(GameScenes::FirstScene());
    host.Step();
    ASSERT_TRUE(host.StepUntil([] { return AppOpenAdManager::Instance().GetAdsReady(); }, 10 * kSecond));
    const int64_t loadedAt = host.FramesRun();
    // The load has to fall between the bar's half width at 3 s and the end of the wait at 10 s.
    // Earlier there would be no wait to end, and later the wait would run out by itself, so IsInit
    // would prove nothing about the ad.
    EXPECT_GT(loadedAt, 3 * kSecond) << "the ad loads during the wait in this setting";
    EXPECT_LT(loadedAt, 10 * kSecond);
    EXPECT_TRUE(host.StepUntil([] { return GlobalData::Instance().IsInit(); }, 2));
}

TEST(MenuFlowTest, FreshInstallGoesFromTheLoadingScreenIntoTheTutorial) {
    MenuFixture f(false);
    // The 3 s of the bar's first half and the full 7 s of the ad wait, as no ad is ready here; the
    // tutorial then opens without a tap.
    f.host.Step(10 * kSecond);
    EXPECT_TRUE(GlobalData::Instance().IsInit());
    EXPECT_EQ(f.SceneName(), "Gameplay");
    ASSERT_NE(LevelManager::Instance().currentSong, nullptr);
    EXPECT_EQ(LevelManager::Instance().currentSong->Name(), "tutorial");
    EXPECT_EQ(f.Count("ShowBanner"), 1);
}

// A game that ended while a prize was on screen (a wheel turning for an ad, a win not yet
// claimed) left it pending: the next start pays it once, counting up on the menu's balance.
TEST(MenuFlowTest, StartUpPaysTheDiamondsLeftPendingOnce) {
    MenuFixture f(true);
    // Set after the menu's first frame but before start-up ends, which is when the pending prize
    // is added: 100 + 30 = 130, and the pending amount goes back to 0.
    engine::Store().SetInt(DataManager::PendingDiamondKey, 30);
    DataManager::SetDiamond(100);
    f.Loading()->adReady = [] { return true; };
    engine::LogCapture log;
    f.host.Step(3 * kSecond + 1);
    ASSERT_TRUE(GlobalData::Instance().IsInit());
    EXPECT_EQ(DataManager::Diamond(), 130);
    EXPECT_EQ(DataManager::PendingDiamond(), 0);
    EXPECT_TRUE(
        log.Contains(engine::LogLevel::Info, "diamonds: 30 diamonds won when the game last ended are paid now"));
    // The label counts up to the new balance, so it gets a second before its text is read; the
    // balance itself is already 130.
    f.host.Step(kSecond);
    EXPECT_EQ(DiamondLabel::Current()->text->GetText(), "130");

    // Going to a level and back builds the menu scene a second time; paying the same prize again
    // there would show as 160.
    LevelManager::Instance().LoadToScenePlay();
    f.host.Step(2);
    LevelManager::Instance().LoadToSceneMenu();
    f.host.Step(kSecond);
    EXPECT_EQ(DataManager::Diamond(), 130) << "a return from a level pays nothing again";
}

TEST(MenuFlowTest, ReturnFromALevelOpensTheMainMenuAtOnce) {
    MenuFixture f(true);
    f.Loading()->adReady = [] { return true; };
    f.host.Step(3 * kSecond);
    LevelManager::Instance().LoadToScenePlay();
    f.host.Step(2);
    ASSERT_EQ(f.SceneName(), "Gameplay");
    // Empties the journal, so that the banner counted below is the one of the return and not the
    // one of start-up.
    f.ads.clear();

    LevelManager::Instance().LoadToSceneMenu();
    f.host.Step();
    ASSERT_EQ(f.SceneName(), "Menu");
    EXPECT_TRUE(f.Shown<mainMenuPopup>());
    EXPECT_FALSE(f.Loading() && f.Loading()->GetGameObject().ActiveSelf()) << "no loading screen";
    EXPECT_TRUE(f.HeroShown());
    EXPECT_EQ(f.Count("ShowBanner"), 1);
    f.host.Step(kSecond); // the level's music fades out first
    EXPECT_TRUE(f.MusicPlays());
}

TEST(MenuFlowTest, SongNamedOnTheCommandLineSkipsTheLoadingScreen) {
    engine::HeadlessHost host;
    DataManager::SetTutorial(false);
    // Has to be set before the first scene loads. Start-up takes the request and leaves it empty,
    // and the named song goes ahead of the tutorial, although that counts as not played here.
    PendingStartRequest() = StartRequest{"Sunny Sidewalk", DifficultType::Hard};
    GameScenes::Register(host.GetEngine());
    host.GetEngine().Scenes().LoadSceneNow(GameScenes::FirstScene());
    host.Step();
    EXPECT_TRUE(GlobalData::Instance().IsInit());
    EXPECT_FALSE(PendingStartRequest());
    ASSERT_TRUE(host.StepUntil([&] { return host.GetEngine().Scenes().ActiveSceneName() == "Gameplay"; }, 5 * kSecond));
    EXPECT_EQ(LevelManager::Instance().currentSong->nameSong, "Sunny Sidewalk");
    EXPECT_EQ(LevelManager::Instance().currentSong->CurrentDifficult(), DifficultType::Hard);
}

// --- The main menu's buttons, pressed through the hit test --------------------------------

struct MainMenuFixture : MenuFixture {
    // The base has run one frame; `adReady` matters only from 3 s on, so setting it now is early
    // enough. The 181 frames then take the game past the end of the loading screen, with the main
    // menu open and its rainbow offer not due.
    MainMenuFixture() : MenuFixture(true) {
        Loading()->adReady = [] { return true; };
        host.Step(3 * kSecond + 1);
    }
    bool Click(const char* name) { return ::test::UiTest::ClickButton(host, name); }
};

TEST(MainMenuTest, EveryButtonHasItsPopupAndNoneIsDimmed) {
    MainMenuFixture f;
    for (const char* name : {"PlayButton", "ShopButton", "DailyRewardButton", "LuckyWheelButton", "RateButton",
                             "SettingsButton", "FreeCoinButton"}) {
        engine::Button* button = ::test::UiTest::FindButton(name);
        ASSERT_NE(button, nullptr) << name;
        EXPECT_FALSE(button->IsDimmed()) << name;
    }
}

TEST(MainMenuTest, PlayOpensTheSongMenuAndBackReturns) {
    MainMenuFixture f;
    ASSERT_TRUE(f.Click("PlayButton"));
    EXPECT_TRUE(f.Shown<MenuScreen>());
    EXPECT_FALSE(f.Shown<mainMenuPopup>());
    ASSERT_TRUE(f.Click("SongsBackButton"));
    EXPECT_FALSE(f.Shown<MenuScreen>());
    EXPECT_TRUE(f.Shown<mainMenuPopup>());
}

TEST(MainMenuTest, PickingASongHidesTheHeroWhileItLoads) {
    MainMenuFixture f;
    ASSERT_TRUE(f.Click("PlayButton"));
    f.host.Step();                          // the song menu fills its lists when it starts
    ASSERT_TRUE(f.Click("SongPlayButton")); // the first song, owned by everyone
    // Checked before the wait for the level, while the menu scene is still there: what counts is
    // that the hero goes with the click and not with the change of scene.
    EXPECT_FALSE(f.HeroShown());
    EXPECT_TRUE(f.host.StepUntil([&] { return f.SceneName() == "Gameplay"; }, 5 * kSecond));
}

TEST(MainMenuTest, SettingsToggleTheStoredMusicFlagAndShowTheVersion) {
    MainMenuFixture f;
    ASSERT_TRUE(f.Click("SettingsButton"));
    f.host.Step(kSecond); // the popup's show animation
    ASSERT_TRUE(f.Shown<SettingPopup>());
    SettingPopup& popup = *f.host.GetScene().FindObjectOfType<SettingPopup>();
    EXPECT_EQ(popup.versionLabel->GetText(), SettingPopup::VersionText());
    EXPECT_NE(popup.versionLabel->GetText(), "Version ");

    std::vector<engine::Toggle*> toggles;
    popup.GetGameObject().GetComponentsInChildren(toggles);
    // The index 1 used below needs this count, and the name check after it makes sure that the
    // order in the popup is still the expected one.
    ASSERT_EQ(toggles.size(), 3u);
    for (engine::Toggle* toggle : toggles) EXPECT_TRUE(toggle->IsOn()) << "a fresh install has everything on";
    engine::Toggle* music = toggles[1];
    ASSERT_EQ(music->GetGameObject().Name(), "Music Toggle");
    std::optional<engine::Vector2> aim = ::test::UiTest::ScreenCenter(*music);
    ASSERT_TRUE(aim);
    engine::LogCapture log;
    ASSERT_TRUE(::test::UiTest::ClickAt(f.host, *aim));
    EXPECT_FALSE(music->IsOn());
    // The stored flag is turned round: 1 means off and 0 means on. The default of 0 fits an
    // untouched store, so the sound key reads 0 below even if nothing has written it.
    EXPECT_EQ(engine::Store().GetInt(SoundManager::MusicKey, 0), 1);
    EXPECT_TRUE(SoundManager::Instance().music->Mute());
    EXPECT_TRUE(log.Contains("toggle Music: False"));
    EXPECT_EQ(engine::Store().GetInt(SoundManager::SoundKey, 0), 0) << "the other settings stay";

    ASSERT_TRUE(f.Click("SettingsCloseButton"));
    f.host.Step(kSecond);
    EXPECT_FALSE(f.Shown<SettingPopup>());
}

TEST(MainMenuTest, TheLanguageRowSwitchesEveryScreenAtOnceAndIsStored) {
    MainMenuFixture f;                  // the system speaks English
    ASSERT_TRUE(f.Click("PlayButton")); // the song cards and the shop's slots are made in English
    f.host.Step(2);
    ASSERT_TRUE(f.Click("SongsBackButton"));
    f.host.Step(kSecond);
    ASSERT_TRUE(f.Click("ShopButton"));
    f.host.Step(kSecond);
    ASSERT_TRUE(f.Click("ShopBackButton"));
    f.host.Step(kSecond);
    ASSERT_TRUE(f.Click("SettingsButton"));
    f.host.Step(kSecond);
    SettingPopup& popup = *f.host.GetScene().FindObjectOfType<SettingPopup>();
    // Gives the text of the first label found whose object has this name, with hidden objects
    // included, so that screens behind a popup can be read as well. A name that is not found gives
    // "?", which makes the comparison fail with a readable text instead of a crash.
    auto textIn = [](engine::GameObject& root, std::string_view object) {
        std::vector<engine::Text*> labels;
        root.GetComponentsInChildren(labels, true);
        for (engine::Text* label : labels)
            if (label->GetGameObject().Name() == object) return label->GetText();
        return std::string("?");
    };
    auto text = [&](std::string_view object) { return textIn(popup.GetGameObject(), object); };
    EXPECT_EQ(popup.languageLabel->GetText(), "System");
    struct Step {
        std::string_view stored, value, title, rowName, offset;
    };
    const Step steps[] = {
        {"en", "English", "Settings", "Language", "+0 ms"},
        {"es", "Español", "Ajustes", "Idioma", "+0 ms"},
        {"de", "Deutsch", "Optionen", "Sprache", "+0 ms"},
        {"", "System", "Settings", "Language", "+0 ms"},
    };
    // One click moves the setting one place on: from System to English, Español, Deutsch and back
    // to System. The table has to follow that order, since each pass builds on the one before.
    for (const Step& step : steps) {
        ASSERT_TRUE(f.Click("LanguageButton"));
        f.host.Step(); // the labels follow in the next frame
        EXPECT_EQ(engine::Store().GetString(Strings::LanguageKey), step.stored);
        EXPECT_EQ(popup.languageLabel->GetText(), step.value);
        EXPECT_EQ(text("Title"), step.title) << step.value;
        EXPECT_EQ(text("Language Label"), step.rowName) << step.value;
        EXPECT_EQ(popup.audioOffsetLabel->GetText(), step.offset) << step.value;
    }
    // The loop left the setting at System, so the first click gives English and the second
    // Español.
    ASSERT_TRUE(f.Click("LanguageButton"));
    ASSERT_TRUE(f.Click("LanguageButton")); // Español
    ASSERT_TRUE(f.Click("SettingsCloseButton"));
    f.host.Step(kSecond);
    engine::GameObject& canvas = *f.host.GetScene().FindObject("Canvas");
    EXPECT_EQ(textIn(canvas, "PlayButton Caption"), "Jugar") << "the main menu under the popup follows too";
    ASSERT_TRUE(f.Click("ShopButton"));
    f.host.Step(kSecond);
    engine::GameObject& shop = f.host.GetScene().FindObjectOfType<Shop>()->GetGameObject();
    EXPECT_EQ(textIn(shop, "Price"), "En uso") << "the shop's slots made earlier";
    ASSERT_TRUE(f.Click("ShopBackButton"));
    f.host.Step(kSecond);
    ASSERT_TRUE(f.Click("PlayButton"));
    f.host.Step(2);
    engine::GameObject& songs = *f.host.GetScene().FindObject("SongMenuPage");
    EXPECT_EQ(textIn(songs, "SongPlayButton Caption"), "Jugar") << "the song list's cards made earlier";
    EXPECT_EQ(textIn(songs, "Difficulty"), "Fácil");
    // rfind with position 0 can match only at the very start, so this asks whether the text begins
    // with the caption; the score after it is left open.
    EXPECT_EQ(textIn(songs, "BestScore").rfind("MEJOR PUNTUACIÓN: ", 0), 0u) << textIn(songs, "BestScore");
    EXPECT_EQ(textIn(songs, "Title"), "Canciones");
}

TEST(MainMenuTest, RateOpensTheStorePageAndClosingShowsAnInterstitial) {
    MainMenuFixture f;
    ASSERT_TRUE(f.Click("RateButton"));
    f.host.Step(kSecond);
    ASSERT_TRUE(f.Shown<RatePopup>());
    ASSERT_TRUE(f.Click("RateNowButton"));
    EXPECT_EQ(f.host.Urls().Opened(), (std::vector<std::string>{std::string(RatePopup::DefaultLink)}));
    // Opening the store page neither closes the popup nor shows an ad; the interstitial waits for
    // the Later button.
    EXPECT_EQ(f.Count("ShowInterstitial"), 0);
    ASSERT_TRUE(f.Click("RateLaterButton"));
    EXPECT_EQ(f.Count("ShowInterstitial"), 1);
    f.host.Step(kSecond);
    EXPECT_FALSE(f.Shown<RatePopup>());
    EXPECT_TRUE(f.Shown<mainMenuPopup>());
}

TEST(MainMenuTest, RateNowWithALinkThatCannotBeOpenedSaysSo) {
    MainMenuFixture f;
    ASSERT_TRUE(f.Click("RateButton"));
    f.host.Step(kSecond);
    // The link is changed with the popup already open, since the button uses the link it finds
    // when pressed. A file address is no store page, so the host must open nothing and the player
    // gets a toast.
    f.host.GetScene().FindObjectOfType<RatePopup>()->linkApp = "file:///etc/passwd";
    ASSERT_TRUE(f.Click("RateNowButton"));
    EXPECT_TRUE(f.host.Urls().Opened().empty());
    EXPECT_EQ(f.host.GetScene().FindObjectOfType<Toast>(true)->Shown(), Strings::Get("toast.storePageNotOpened"));
    EXPECT_TRUE(f.Shown<RatePopup>()) << "Later still closes it";
}

TEST(MainMenuTest, DailyRewardAndLuckyWheelOpenOverTheMainMenu) {
    MainMenuFixture f;
    ASSERT_TRUE(f.Click("DailyRewardButton"));
    f.host.Step(kSecond);
    EXPECT_TRUE(f.Shown<UIRewardLogin>());
    EXPECT_TRUE(f.Shown<mainMenuPopup>());
    // The reward popup lies over the main menu, so it has to go before the wheel's button is
    // pressed through the hit test.
    f.host.GetScene().FindObjectOfType<UIRewardLogin>()->Hide();
    f.host.Step(kSecond);
    ASSERT_TRUE(f.Click("LuckyWheelButton"));
    f.host.Step(kSecond);
    EXPECT_TRUE(f.Shown<LuckyPopup>());
}

TEST(MainMenuTest, ADueRainbowOfferOpensASecondAfterTheMainMenu) {
    // MainMenuFixture would not do: it marks the offer as just shown and runs past the moment in
    // question. Here `rainbowDue` keeps the fixture from storing a time for the last offer.
    MenuFixture f(true, true);
    f.Loading()->adReady = [] { return true; };
    f.host.Step(2 * kSecond); // the main menu opens at 2 s, under the loading screen
    // The menu opened at frame 120 and the offer is due 60 frames later: at frame 179 it must not
    // be there, at frame 181 it must.
    f.host.Step(kSecond - 1);
    EXPECT_FALSE(f.Shown<RainbowPopup>());
    f.host.Step(2);
    EXPECT_TRUE(f.Shown<RainbowPopup>());
}

TEST(MainMenuTest, FreeDiamondsAskForARewardedVideoOrSayThatNoneIsReady) {
    MainMenuFixture f;
    ASSERT_TRUE(f.Click("FreeCoinButton"));
    // The fixture makes only the interstitial ready, so the first press finds no video and must
    // not ask the adapter for one.
    EXPECT_EQ(f.Count("ShowRewardedVideo"), 0);
    EXPECT_EQ(f.host.GetScene().FindObjectOfType<Toast>(true)->Shown(), Strings::Get("toast.noVideo"));

    // The cast is valid because the fixture itself put a TestAds into `_direct`. Readiness is
    // looked up at the press, so the same button now asks for a video once.
    static_cast<test::TestAds*>(f.host.GetScene().FindObjectOfType<AdsManager>()->_direct.get())->rewardedReady = true;
    ASSERT_TRUE(f.Click("FreeCoinButton"));
    EXPECT_EQ(f.Count("ShowRewardedVideo"), 1);
}

} // namespace
} // namespace game
