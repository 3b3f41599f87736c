// The song menu as the menu scene builds it, played through its buttons: the real catalogue,
// taps and drags of the pointer, the diamond label and the level navigation.
#include "MainMenuStart.h"
#include "game/ads/AdsManager.h"
#include "game/catalogue/LevelManager.h"
#include "game/catalogue/ModItem.h"
#include "game/catalogue/ModMenu.h"
#include "game/catalogue/SongItem.h"
#include "game/catalogue/SongMenu.h"
#include "game/common/FixedWallClock.h"
#include "game/common/PlayerTexts.h"
#include "game/common/Toast.h"
#include "game/gameplay/GameManager.h"
#include "game/menu/FakeLoading.h"
#include "game/menu/MenuScreen.h"
#include "game/menu/StartRequest.h"
#include "game/progress/DataManager.h"
#include "game/progress/FreeDiamondsPopup.h"
#include "game/scenes/GameScenes.h"

#include "engine/core/Scene.h"
#include "engine/platform/HeadlessHost.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RecyclingScrollList.h"
#include "engine/ui/Text.h"
#include "support/UiTest.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace game {
namespace {

engine::GameObject* FindUnder(engine::GameObject& root, std::string_view name) {
    for (engine::Transform* child : root.GetTransform().Children()) {
        engine::GameObject& object = child->GetGameObject();
        if (object.Name() == name) return &object;
        if (engine::GameObject* found = FindUnder(object, name)) return found;
    }
    return nullptr;
}

struct SongMenuScene {
    engine::HeadlessHost host;
    FixedWallClock clock{DateTime::UnixEpochTicks + 20'000 * DateTime::TicksPerDay};  // a day in 2024
    engine::ServiceScope<WallClock> clockScope{clock};

    // The game from its first scene to the main menu, then Play.
    explicit SongMenuScene(int32_t diamonds = 0) {
        DataManager::SetDiamond(diamonds);
        test::StartAtTheMainMenu(host);
        OpenSongs();
    }
    void OpenSongs() {
        EXPECT_TRUE(::test::UiTest::ClickButton(host, "PlayButton"));
        host.Step(2);  // the tabs made when the song menu starts start in the next frame
    }
    // Back to the menu as from a level: the main menu opens at once.
    void Reopen() {
        host.GetEngine().Scenes().LoadSceneNow("Menu");
        host.Step(2);
        OpenSongs();
    }
    SongMenu& Songs() { return *host.GetScene().FindObjectOfType<SongMenu>(); }
    ModMenu& Mods() { return *host.GetScene().FindObjectOfType<ModMenu>(); }
    SongItem& Card(int index) { return *Songs().scroll->ViewAt(index)->GetComponent<SongItem>(); }
    const Song& SongOf(int mod, int index) { return *Songs().songTable->mod[static_cast<size_t>(mod)].songs[static_cast<size_t>(index)]; }
    // Taps a button of a card (or any object) by its name, as a player does.
    bool Tap(engine::GameObject& root, std::string_view button) {
        engine::GameObject* object = FindUnder(root, button);
        if (!object || !object->ActiveInHierarchy()) return false;
        std::optional<engine::Vector2> at = ::test::UiTest::ScreenCenter(*object->GetComponent<engine::Button>());
        return at && ::test::UiTest::ClickAt(host, *at);
    }
    template <typename T>
    bool Shown() {
        T* popup = host.GetScene().FindObjectOfType<T>(true);
        return popup && popup->GetGameObject().ActiveInHierarchy();
    }
    // The short notice on screen, if any.
    std::string Notice() { return std::string(host.GetScene().FindObjectOfType<Toast>(true)->Shown()); }
    std::string Balance() {
        engine::GameObject& canvas = host.GetScene().FindObjectOfType<engine::Canvas>()->GetGameObject();
        return FindUnder(canvas, "Diamonds")->GetComponent<engine::Text>()->GetText();
    }
};

TEST(SongMenuSceneTest, OwnedSongsShowPlayAndBuyingCountsTheBalanceDown) {
    SongMenuScene menu(450);
    SongItem& first = menu.Card(0);
    EXPECT_TRUE(FindUnder(first.GetGameObject(), "SongPlayButton")->ActiveInHierarchy());
    EXPECT_FALSE(FindUnder(first.GetGameObject(), "BuyButton")->ActiveInHierarchy());

    SongItem& second = menu.Card(1);
    ASSERT_TRUE(menu.Tap(second.GetGameObject(), "BuyButton"));
    EXPECT_EQ(DataManager::Diamond(), 250);
    EXPECT_TRUE(menu.SongOf(0, 1).IsBought());
    EXPECT_TRUE(FindUnder(second.GetGameObject(), "SongPlayButton")->ActiveInHierarchy()) << "Play shows at once";
    menu.host.Step(40);
    EXPECT_EQ(menu.Balance(), "250");

    // With 199 left after another purchase nothing more can be bought.
    DataManager::SetDiamond(199);
    ASSERT_TRUE(menu.Tap(menu.Card(2).GetGameObject(), "BuyButton"));
    EXPECT_EQ(DataManager::Diamond(), 199);
    EXPECT_FALSE(menu.SongOf(0, 2).IsBought());
}

// Too few diamonds open the shop's free-diamond offer; its +100 with no video ready closes
// the offer and says so, and Close closes it.
TEST(SongMenuSceneTest, BuyingWithTooFewDiamondsOffersFreeDiamonds) {
    SongMenuScene menu(199);
    AdsManager::Instance()->mediationSupport = false; // no network: no video is ever ready
    ASSERT_TRUE(menu.Tap(menu.Card(1).GetGameObject(), "BuyButton"));
    menu.host.Step(30);
    EXPECT_TRUE(menu.Shown<FreeDiamondsPopup>());
    EXPECT_EQ(DataManager::Diamond(), 199);
    EXPECT_FALSE(menu.SongOf(0, 1).IsBought());

    ASSERT_TRUE(::test::UiTest::ClickButton(menu.host, "ShopFreeCoinButton"));
    menu.host.Step(30);
    EXPECT_FALSE(menu.Shown<FreeDiamondsPopup>());
    EXPECT_EQ(menu.Notice(), texts::NoVideo);
    EXPECT_EQ(DataManager::Diamond(), 199);

    ASSERT_TRUE(menu.Tap(menu.Card(1).GetGameObject(), "BuyButton"));
    menu.host.Step(30);
    ASSERT_TRUE(::test::UiTest::ClickButton(menu.host, "NotEnoughCloseButton"));
    menu.host.Step(30);
    EXPECT_FALSE(menu.Shown<FreeDiamondsPopup>());
    EXPECT_TRUE(menu.Shown<MenuScreen>()) << "the song list stays";
}

TEST(SongMenuSceneTest, TryingWithNoVideoReadySaysSoAndStartsNothing) {
    SongMenuScene menu;
    AdsManager::Instance()->mediationSupport = false;
    LevelManager::Instance().currentSong = nullptr;
    ASSERT_TRUE(menu.Tap(menu.Card(1).GetGameObject(), "TryButton"));
    EXPECT_EQ(menu.Notice(), texts::NoVideo);
    EXPECT_EQ(LevelManager::Instance().currentSong, nullptr);
    menu.host.Step(static_cast<int>((Toast::HoldSeconds + Toast::FadeSeconds) * 60) + 1);
    EXPECT_EQ(menu.Notice(), "") << "the notice goes by itself";
}

TEST(SongMenuSceneTest, ThePackStillToComeSaysComingSoonAndIsNeverChosen) {
    SongMenuScene menu;
    engine::RecyclingScrollList& row = *menu.Mods().scroll;
    row.SetPosition(row.MaxPosition());
    menu.host.Step();
    const int last = static_cast<int>(menu.Songs().songTable->mod.size()) - 1;
    ModItem& tab = *row.ViewAt(last)->GetComponent<ModItem>();
    ASSERT_TRUE(tab.button->IsDimmed());
    menu.host.Tap(*::test::UiTest::ScreenCenter(*tab.button));
    menu.host.Step(2);
    EXPECT_EQ(menu.Notice(), texts::ComingSoon);
    EXPECT_EQ(menu.Mods().activeIndex, 0);
    EXPECT_FALSE(tab.check->ActiveSelf());
}

// A press that starts on Buy 200 or Play and moves on is a drag: sideways, a short way, or a
// scroll of the list, it buys nothing and starts no song.
TEST(SongMenuSceneTest, ADragThatStartsOnBuyOrPlayNeitherBuysNorStarts) {
    struct Case {
        int card;
        const char* button;
        engine::Vector2 move;  // screen pixels
    };
    const Case cases[] = {
        {1, "BuyButton", {40, 0}}, {1, "BuyButton", {0, -15}}, {1, "BuyButton", {0, -300}},
        {0, "SongPlayButton", {40, 0}}, {0, "SongPlayButton", {0, -15}}, {0, "SongPlayButton", {0, -300}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.button) + " moved by " + std::to_string(static_cast<int>(c.move.x)) + ", " + std::to_string(static_cast<int>(c.move.y)));
        SongMenuScene menu(450);
        LevelManager::Instance().currentSong = nullptr;
        engine::GameObject* button = FindUnder(menu.Card(c.card).GetGameObject(), c.button);
        ASSERT_TRUE(button && button->ActiveInHierarchy());
        const engine::Vector2 from = *::test::UiTest::ScreenCenter(*button->GetComponent<engine::Button>());
        ::test::UiTest::Drag(menu.host, from, {from.x + c.move.x, from.y + c.move.y}, 20);
        menu.host.Step(30);
        EXPECT_EQ(DataManager::Diamond(), 450);
        EXPECT_FALSE(menu.SongOf(0, 1).IsBought());
        EXPECT_EQ(LevelManager::Instance().currentSong, nullptr);
    }
}

TEST(SongMenuSceneTest, TheChosenDifficultyIsStoredPerSongAndShownAfterARestart) {
    SongMenuScene menu;
    ASSERT_TRUE(menu.Tap(menu.Card(1).GetGameObject(), "EasierButton"));
    EXPECT_EQ(menu.Card(1).diff->GetText(), "Hard");
    ASSERT_TRUE(menu.Tap(menu.Card(2).GetGameObject(), "HarderButton"));
    menu.Reopen();
    EXPECT_EQ(menu.Card(1).diff->GetText(), "Hard");
    EXPECT_EQ(menu.Card(2).diff->GetText(), "Normal");
    EXPECT_EQ(menu.Card(0).diff->GetText(), "Easy");
}

TEST(SongMenuSceneTest, TabsListTheirSongsAndTheNewHotListScrollsByDragAndFling) {
    SongMenuScene menu;
    engine::RecyclingScrollList& row = *menu.Mods().scroll;
    ASSERT_TRUE(menu.Tap(*row.ViewAt(1), "ModButton"));  // "New Hot"
    EXPECT_EQ(menu.Songs().scroll->ItemCount(), 20);
    EXPECT_EQ(menu.Card(0).songData.get(), &menu.SongOf(1, 0));

    // A quick upward flick through the list.
    engine::RecyclingScrollList& list = *menu.Songs().scroll;
    const engine::Vector2 from{540, 1400};
    menu.host.GetInput().QueuePointerDown(from);
    menu.host.Step();
    for (int i = 1; i <= 5; ++i) {
        menu.host.GetInput().QueuePointerMove({540, 1400 - 100.0f * static_cast<float>(i)});
        menu.host.Step();
    }
    menu.host.GetInput().QueuePointerUp({540, 900});
    menu.host.Step();
    const float released = list.Position();
    EXPECT_GT(list.Velocity(), 0);
    ASSERT_TRUE(menu.host.StepUntil([&] { return list.Velocity() == 0; }, 600));
    EXPECT_GT(list.Position(), released);
    EXPECT_LE(list.LiveViewCount(), 8);
    EXPECT_EQ(LevelManager::Instance().currentSong, nullptr) << "a drag over a Play button starts nothing";

    // The last pack is shown but cannot be chosen: drag the row to its end and tap it.
    row.SetPosition(row.MaxPosition());
    menu.host.Step();
    const int last = row.ItemCount() - 1;
    EXPECT_FALSE(menu.Tap(*row.ViewAt(last), "ModButton"));
    EXPECT_EQ(menu.Mods().activeIndex, 1);
}

TEST(SongMenuSceneTest, PlayingAnOwnedSongOpensTheLoadingOfItsLevel) {
    SongMenuScene menu;
    LevelManager::Instance().currentSong = nullptr;
    ASSERT_TRUE(menu.Tap(menu.Card(0).GetGameObject(), "SongPlayButton"));
    ASSERT_NE(LevelManager::Instance().currentSong, nullptr);
    EXPECT_EQ(LevelManager::Instance().currentSong.get(), &menu.SongOf(0, 0));
    EXPECT_EQ(LevelManager::Instance().currentMod, "Starter Beats") << "the level's look follows its pack";
    ASSERT_TRUE(menu.host.StepUntil([&] { return menu.host.GetScene().FindObjectOfType<SongMenu>() == nullptr; }, 300))
        << "the level scene replaces the menu";
}

// Menu, level and back through the real buttons: the level plays the difficulty chosen on the
// card, and the card still shows it when the player comes home.
TEST(SongMenuSceneTest, ADifficultyChosenOnTheCardIsPlayedAndStillShownAfterTheLevel) {
    SongMenuScene menu;
    ASSERT_TRUE(menu.Tap(menu.Card(0).GetGameObject(), "EasierButton"));  // Easy wraps to Hard
    ASSERT_EQ(menu.Card(0).diff->GetText(), "Hard");
    ASSERT_TRUE(menu.Tap(menu.Card(0).GetGameObject(), "SongPlayButton"));
    ASSERT_TRUE(menu.host.StepUntil([&] { return menu.host.GetScene().FindObjectOfType<GameManager>() != nullptr; }, 600));
    menu.host.Step(2);
    EXPECT_EQ(menu.host.GetScene().FindObjectOfType<GameManager>()->difficult, DifficultType::Hard);

    ASSERT_TRUE(::test::UiTest::ClickButton(menu.host, "PauseButton"));
    ASSERT_TRUE(::test::UiTest::ClickButton(menu.host, "HomeButton"));
    ASSERT_TRUE(menu.host.StepUntil([&] { return menu.host.GetEngine().Scenes().ActiveSceneName() == "Menu"; }, 60));
    menu.host.Step(2);
    menu.OpenSongs();
    EXPECT_EQ(menu.Card(0).diff->GetText(), "Hard");
    EXPECT_EQ(menu.Card(1).diff->GetText(), "Easy") << "the other songs keep their own choice";
}

} // namespace
} // namespace game
