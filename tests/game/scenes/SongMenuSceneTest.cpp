// The song menu as the menu scene builds it, played through its buttons: the real catalogue,
// taps and drags of the pointer, the diamond label and the level navigation.
#include "MainMenuStart.h"
#include "game/ads/AdsManager.h"
#include "game/catalogue/LevelManager.h"
#include "game/catalogue/ModItem.h"
#include "game/catalogue/ModMenu.h"
#include "game/catalogue/SongItem.h"
#include "game/catalogue/SongMenu.h"
#include "game/catalogue/SongPreview.h"
#include "game/common/FixedWallClock.h"
#include "game/common/SoundManager.h"
#include "game/common/Strings.h"
#include "game/common/Toast.h"
#include "game/gameplay/GameManager.h"
#include "game/menu/FakeLoading.h"
#include "game/menu/MenuScreen.h"
#include "game/menu/StartRequest.h"
#include "game/progress/DataManager.h"
#include "game/progress/FreeDiamondsPopup.h"
#include "game/scenes/AdOverlayBuilder.h"
#include "game/scenes/GameScenes.h"

#include "engine/assets/WritableFolder.h"
#include "engine/core/Scene.h"
#include "engine/platform/HeadlessHost.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RecyclingScrollList.h"
#include "engine/ui/Text.h"
#include "support/TempDir.h"
#include "support/UiTest.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace game {
namespace {

// Plays the song menu in the headless host through the same buttons and drags as a player: buying,
// trying, choosing difficulty, switching packs, starting a level and hearing previews. Each test
// builds a SongMenuScene, or the PreviewScene derived from it, which starts the game with a given
// balance and opens the song list. The helpers look objects up in the scene current at the time of
// the call, so one fixture can follow the game into a level and back. FindUnder, a depth-first
// search that skips the root itself and gives null when nothing matches, finds the named parts of
// a card. Results are read both from the widgets and from the stored state, and the singletons
// that hold it are set up by the tests where they matter.
engine::GameObject* FindUnder(engine::GameObject& root, std::string_view name) {
    for (engine::Transform* child : root.GetTransform().Children()) {
        engine::GameObject& object = child->GetGameObject();
        if (object.Name() == name) return &object;
        if (engine::GameObject* found = FindUnder(object, name)) return found;
    }
    return nullptr;
}

// The members build on each other in order. The temporary folder exists before the WritableFolder
// that points into it, and that is in scope before the host is made. Destruction runs the other
// way round, so the host is gone before its folder is removed.
struct SongMenuScene {
    ::test::TempDir data; // the device: nothing downloaded yet
    engine::WritableFolder folder{data.Path()};
    engine::ServiceScope<engine::WritableFolder> folderScope{folder};
    engine::HeadlessHost host;
    FixedWallClock clock{DateTime::UnixEpochTicks + 20'000 * DateTime::TicksPerDay}; // a day in 2024
    engine::ServiceScope<WallClock> clockScope{clock};

    // The game from its first scene to the main menu, then Play.
    explicit SongMenuScene(int32_t diamonds = 0) {
        // Stored before the scenes start, so the menu is built with this balance already there.
        DataManager::SetDiamond(diamonds);
        test::StartAtTheMainMenu(host);
        OpenSongs();
    }
    // Needs the main menu on screen with its Play button, so it can be called again after the song
    // page was closed or the menu scene loaded anew.
    void OpenSongs() {
        EXPECT_TRUE(::test::UiTest::ClickButton(host, "PlayButton"));
        host.Step(2); // the tabs made when the song menu starts start in the next frame
    }
    // Back to the menu as from a level: the main menu opens at once.
    void Reopen() {
        // The host and its engine go on while the scene is replaced, so what the cards show
        // afterwards comes from state that outlived the scene. Cards and lists fetched earlier
        // belong to the old scene and have to be looked up again.
        host.GetEngine().Scenes().LoadSceneNow("Menu");
        host.Step(2);
        OpenSongs();
    }
    SongMenu& Songs() { return *host.GetScene().FindObjectOfType<SongMenu>(); }
    ModMenu& Mods() { return *host.GetScene().FindObjectOfType<ModMenu>(); }
    // The list keeps views just for the cards in sight and some kept ready, so the index has to be
    // near the visible part. Fetch the card again after scrolling, since views are recycled.
    SongItem& Card(int index) { return *Songs().scroll->ViewAt(index)->GetComponent<SongItem>(); }
    // Both indexes count from 0: first the pack, then the song within it. This is the very object
    // the menu works with, so tests can compare addresses.
    const Song& SongOf(int mod, int index) {
        return *Songs().songTable->mod[static_cast<size_t>(mod)].songs[static_cast<size_t>(index)];
    }
    // Taps a button of a card (or any object) by its name, as a player does.
    bool Tap(engine::GameObject& root, std::string_view button) {
        engine::GameObject* object = FindUnder(root, button);
        // A missing or hidden button gives false without any click being sent.
        if (!object || !object->ActiveInHierarchy()) return false;
        // The click goes to a point on the screen and not to the button itself, so the button has
        // to be reachable there.
        std::optional<engine::Vector2> at = ::test::UiTest::ScreenCenter(*object->GetComponent<engine::Button>());
        return at && ::test::UiTest::ClickAt(host, *at);
    }
    template <typename T>
    bool Shown() {
        // Finds the popup even when it is inactive; one that is absent and one that is hidden both
        // count as not shown.
        T* popup = host.GetScene().FindObjectOfType<T>(true);
        return popup && popup->GetGameObject().ActiveInHierarchy();
    }
    // The short notice on screen, if any.
    std::string Notice() { return std::string(host.GetScene().FindObjectOfType<Toast>(true)->Shown()); }
    // Reads the text of the label and not the stored number. The label counts towards a new
    // balance over several frames, so it can lag behind DataManager::Diamond().
    std::string Balance() {
        engine::GameObject& canvas = host.GetScene().FindObjectOfType<engine::Canvas>()->GetGameObject();
        return FindUnder(canvas, "Diamonds")->GetComponent<engine::Text>()->GetText();
    }
};

TEST(SongMenuSceneTest, OwnedSongsShowPlayAndBuyingCountsTheBalanceDown) {
    // The second song costs 200, so 450 becomes 250. The stored balance and the Play button change
    // with the tap, while the label is given 40 frames to count down.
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
    // 199 is one diamond short of the price, so this tap must change neither the balance nor the
    // song.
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

    // The first way out of the offer: the reward is asked for, no video is ready, and the balance
    // has to stay at 199.
    ASSERT_TRUE(::test::UiTest::ClickButton(menu.host, "ShopFreeCoinButton"));
    menu.host.Step(30);
    EXPECT_FALSE(menu.Shown<FreeDiamondsPopup>());
    EXPECT_EQ(menu.Notice(), Strings::Get("toast.noVideo"));
    EXPECT_EQ(DataManager::Diamond(), 199);

    // Opens the offer a second time to try the other way out, its Close button.
    ASSERT_TRUE(menu.Tap(menu.Card(1).GetGameObject(), "BuyButton"));
    menu.host.Step(30);
    ASSERT_TRUE(::test::UiTest::ClickButton(menu.host, "NotEnoughCloseButton"));
    menu.host.Step(30);
    EXPECT_FALSE(menu.Shown<FreeDiamondsPopup>());
    EXPECT_TRUE(menu.Shown<MenuScreen>()) << "the song list stays";
}

// Scrolled to its end, the list's last card stands whole above the banner, and the list's own
// panel lies behind every card, so nothing of the menu behind shows between them.
TEST(SongMenuSceneTest, TheListEndsAboveTheBannerOnItsOwnPanel) {
    SongMenuScene menu;
    engine::RecyclingScrollList& list = *menu.Songs().scroll;
    // If all cards fitted on the screen, the end position would equal the start and the checks
    // below would say nothing about scrolling.
    ASSERT_GT(list.MaxPosition(), 0) << "more songs than fit on the screen";
    // The jump needs a frame before the views of the last cards are in place.
    list.SetPosition(list.MaxPosition());
    menu.host.Step();
    const int last = list.ItemCount() - 1;
    ASSERT_NE(list.ViewAt(last), nullptr);
    const engine::Rect card = list.ViewAt(last)->GetComponent<engine::RectTransform>()->CanvasRect();
    EXPECT_GE(card.y, AdOverlayBuilder::BannerHeight) << "the banner covers no part of the last card";
    const engine::Rect viewport = list.GetComponent<engine::RectTransform>()->CanvasRect();
    EXPECT_GE(viewport.y, AdOverlayBuilder::BannerHeight);
    engine::GameObject& page = *menu.host.GetScene().FindObject("SongMenuPage");
    const engine::Rect panel = FindUnder(page, "SongListPanel")->GetComponent<engine::RectTransform>()->CanvasRect();
    // The four comparisons together say that the panel contains the viewport: left and lower edges
    // no further in, right and upper edges no further in either.
    EXPECT_LE(panel.x, viewport.x);
    EXPECT_LE(panel.y, viewport.y);
    EXPECT_GE(panel.x + panel.width, viewport.x + viewport.width);
    EXPECT_GE(panel.y + panel.height, viewport.y + viewport.height);
    EXPECT_GT(FindUnder(page, "SongListPanel")->GetComponent<engine::Image>()->GetColor().a, 0.9f) << "opaque enough";
}

TEST(SongMenuSceneTest, TryingWithNoVideoReadySaysSoAndStartsNothing) {
    SongMenuScene menu;
    AdsManager::Instance()->mediationSupport = false;
    // Cleared first, so that a null after the tap shows that Try set no song.
    LevelManager::Instance().currentSong = nullptr;
    ASSERT_TRUE(menu.Tap(menu.Card(1).GetGameObject(), "TryButton"));
    EXPECT_EQ(menu.Notice(), Strings::Get("toast.noVideo"));
    EXPECT_EQ(LevelManager::Instance().currentSong, nullptr);
    // The cast cuts off a fraction of a frame, and the extra frame carries the clock past the end
    // of the fade.
    menu.host.Step(static_cast<int>((Toast::HoldSeconds + Toast::FadeSeconds) * 60) + 1);
    EXPECT_EQ(menu.Notice(), "") << "the notice goes by itself";
}

TEST(SongMenuSceneTest, ThePackStillToComeSaysComingSoonAndIsNeverChosen) {
    SongMenuScene menu;
    engine::RecyclingScrollList& row = *menu.Mods().scroll;
    // The last tab can lie outside the row, where it would have no view to tap.
    row.SetPosition(row.MaxPosition());
    menu.host.Step();
    // Tabs stand in the order of the packs in the song table, so the last pack's index is also the
    // index of its tab.
    const int last = static_cast<int>(menu.Songs().songTable->mod.size()) - 1;
    ModItem& tab = *row.ViewAt(last)->GetComponent<ModItem>();
    ASSERT_TRUE(tab.button->IsDimmed());
    // The pointer taps the spot directly, because the fixture's Tap reports false for this tab, as
    // the test of the tabs below expects. Here the press has to arrive, so that the notice can
    // answer it.
    menu.host.Tap(*::test::UiTest::ScreenCenter(*tab.button));
    menu.host.Step(2);
    EXPECT_EQ(menu.Notice(), Strings::Get("toast.comingSoon"));
    // The first pack, index 0, is still the chosen one.
    EXPECT_EQ(menu.Mods().activeIndex, 0);
    EXPECT_FALSE(tab.check->ActiveSelf());
}

// A press that starts on Buy 200 or Play and moves on is a drag: sideways, a short way, or a
// scroll of the list, it buys nothing and starts no song.
TEST(SongMenuSceneTest, ADragThatStartsOnBuyOrPlayNeitherBuysNorStarts) {
    // The pointer starts on the named button of the card and moves by this offset before it is
    // released.
    struct Case {
        int card;
        const char* button;
        engine::Vector2 move; // screen pixels
    };
    // Each button gets three moves: 40 pixels sideways, 15 pixels up, which is a short way, and
    // 300 pixels up, which scrolls the list. Screen y grows downwards, so negative values go up.
    const Case cases[] = {
        {1, "BuyButton", {40, 0}},      {1, "BuyButton", {0, -15}},      {1, "BuyButton", {0, -300}},
        {0, "SongPlayButton", {40, 0}}, {0, "SongPlayButton", {0, -15}}, {0, "SongPlayButton", {0, -300}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.button) + " moved by " + std::to_string(static_cast<int>(c.move.x)) + ", " +
                     std::to_string(static_cast<int>(c.move.y)));
        // A new scene for each move, with 450 diamonds: enough for the 200 of the song, so a
        // wrongly accepted press would show as a purchase and not be refused for lack of money.
        SongMenuScene menu(450);
        LevelManager::Instance().currentSong = nullptr;
        engine::GameObject* button = FindUnder(menu.Card(c.card).GetGameObject(), c.button);
        ASSERT_TRUE(button && button->ActiveInHierarchy());
        const engine::Vector2 from = *::test::UiTest::ScreenCenter(*button->GetComponent<engine::Button>());
        ::test::UiTest::Drag(menu.host, from, {from.x + c.move.x, from.y + c.move.y}, 20);
        // Half a second in which a late purchase or start would still come to light.
        menu.host.Step(30);
        EXPECT_EQ(DataManager::Diamond(), 450);
        EXPECT_FALSE(menu.SongOf(0, 1).IsBought());
        EXPECT_EQ(LevelManager::Instance().currentSong, nullptr);
    }
}

TEST(SongMenuSceneTest, TheChosenDifficultyIsStoredPerSongAndShownAfterARestart) {
    SongMenuScene menu;
    // The songs begin at Easy. One step easier wraps round to Hard, and one step harder on the
    // next card gives Normal, so the three cards end with three different values and a mix-up
    // between songs would be seen.
    ASSERT_TRUE(menu.Tap(menu.Card(1).GetGameObject(), "EasierButton"));
    EXPECT_EQ(menu.Card(1).diff->GetText(), "Hard");
    ASSERT_TRUE(menu.Tap(menu.Card(2).GetGameObject(), "HarderButton"));
    menu.Reopen();
    // The cards are looked up anew, because Reopen has replaced the whole scene.
    EXPECT_EQ(menu.Card(1).diff->GetText(), "Hard");
    EXPECT_EQ(menu.Card(2).diff->GetText(), "Normal");
    EXPECT_EQ(menu.Card(0).diff->GetText(), "Easy");
}

TEST(SongMenuSceneTest, TabsListTheirSongsAndTheNewHotListScrollsByDragAndFling) {
    SongMenuScene menu;
    engine::RecyclingScrollList& row = *menu.Mods().scroll;
    ASSERT_TRUE(menu.Tap(*row.ViewAt(1), "ModButton")); // "New Hot"
    EXPECT_EQ(menu.Songs().scroll->ItemCount(), 20);
    // Compares addresses: the first card now shows the first song of pack 1 itself, not merely one
    // with the same title.
    EXPECT_EQ(menu.Card(0).songData.get(), &menu.SongOf(1, 0));

    // A quick upward flick through the list.
    engine::RecyclingScrollList& list = *menu.Songs().scroll;
    // The pointer climbs 100 pixels a frame, from 1400 to 900 in five moves, and is released where
    // the last move left it. The list therefore gets its speed from the moves and not from a jump
    // at the release.
    const engine::Vector2 from{540, 1400};
    menu.host.GetInput().QueuePointerDown(from);
    menu.host.Step();
    for (int i = 1; i <= 5; ++i) {
        menu.host.GetInput().QueuePointerMove({540, 1400 - 100.0f * static_cast<float>(i)});
        menu.host.Step();
    }
    menu.host.GetInput().QueuePointerUp({540, 900});
    menu.host.Step();
    // The position at the moment of release, to tell the glide that follows from the drag itself.
    const float released = list.Position();
    EXPECT_GT(list.Velocity(), 0);
    ASSERT_TRUE(menu.host.StepUntil([&] { return list.Velocity() == 0; }, 600));
    EXPECT_GT(list.Position(), released);
    // Eight cards in sight plus readyAhead on either side. The limit does not grow with the 20
    // songs of the pack, which is the point of recycling the views.
    EXPECT_LE(list.LiveViewCount(), 8 + 2 * list.readyAhead) << "the cards in sight and those kept ready";
    EXPECT_EQ(LevelManager::Instance().currentSong, nullptr) << "a drag over a Play button starts nothing";

    // The last pack is shown but cannot be chosen: drag the row to its end and tap it.
    row.SetPosition(row.MaxPosition());
    menu.host.Step();
    const int last = row.ItemCount() - 1;
    // The dimmed tab takes no click, so Tap gives false and the pack chosen above, index 1, stays
    // active.
    EXPECT_FALSE(menu.Tap(*row.ViewAt(last), "ModButton"));
    EXPECT_EQ(menu.Mods().activeIndex, 1);
}

TEST(SongMenuSceneTest, PlayingAnOwnedSongOpensTheLoadingOfItsLevel) {
    SongMenuScene menu;
    // Cleared so that the song found after the tap can have come from this tap alone.
    LevelManager::Instance().currentSong = nullptr;
    ASSERT_TRUE(menu.Tap(menu.Card(0).GetGameObject(), "SongPlayButton"));
    ASSERT_NE(LevelManager::Instance().currentSong, nullptr);
    // The level is handed the same Song object the card shows, not a copy.
    EXPECT_EQ(LevelManager::Instance().currentSong.get(), &menu.SongOf(0, 0));
    EXPECT_EQ(LevelManager::Instance().currentMod, "Starter Beats") << "the level's look follows its pack";
    // The search finds no SongMenu once the menu scene has been replaced, which is given up to 300
    // frames.
    ASSERT_TRUE(menu.host.StepUntil([&] { return menu.host.GetScene().FindObjectOfType<SongMenu>() == nullptr; }, 300))
        << "the level scene replaces the menu";
}

// Menu, level and back through the real buttons: the level plays the difficulty chosen on the
// card, and the card still shows it when the player comes home.
TEST(SongMenuSceneTest, ADifficultyChosenOnTheCardIsPlayedAndStillShownAfterTheLevel) {
    SongMenuScene menu;
    ASSERT_TRUE(menu.Tap(menu.Card(0).GetGameObject(), "EasierButton")); // Easy wraps to Hard
    ASSERT_EQ(menu.Card(0).diff->GetText(), "Hard");
    ASSERT_TRUE(menu.Tap(menu.Card(0).GetGameObject(), "SongPlayButton"));
    // The loading comes between the tap and the level, so the test waits for the GameManager to
    // exist, and then two frames more, before it reads the difficulty.
    ASSERT_TRUE(
        menu.host.StepUntil([&] { return menu.host.GetScene().FindObjectOfType<GameManager>() != nullptr; }, 600));
    menu.host.Step(2);
    EXPECT_EQ(menu.host.GetScene().FindObjectOfType<GameManager>()->difficult, DifficultType::Hard);

    ASSERT_TRUE(::test::UiTest::ClickButton(menu.host, "PauseButton"));
    ASSERT_TRUE(::test::UiTest::ClickButton(menu.host, "HomeButton"));
    // Home leads back through a scene change, so the active scene's name is polled instead of
    // counting on a fixed number of frames.
    ASSERT_TRUE(menu.host.StepUntil([&] { return menu.host.GetEngine().Scenes().ActiveSceneName() == "Menu"; }, 60));
    menu.host.Step(2);
    menu.OpenSongs();
    // This card belongs to a newly built menu, so its text shows that the choice outlived both
    // scene changes.
    EXPECT_EQ(menu.Card(0).diff->GetText(), "Hard");
    EXPECT_EQ(menu.Card(1).diff->GetText(), "Easy") << "the other songs keep their own choice";
}

// The song preview, heard through the menu's own screens: its source, its fades and plays,
// the menu music ducking under it, and what stops it.
struct PreviewScene : SongMenuScene {
    SongPreview& Preview() { return *Songs().preview; }
    // The factor on the menu music: 1 leaves it at full volume, and SongPreview::DuckedMusic is
    // where it stands under a preview at full level.
    float MusicDuck() { return SoundManager::Instance().music->Duck(); }
    bool Highlighted(int card) { return Card(card).highlight->ActiveInHierarchy(); }
    void Seconds(double seconds) { host.StepSeconds(seconds); }
};

TEST(SongPreviewSceneTest, TappingAPictureFadesTheChorusInUnderTheDuckedMenuMusicTwiceThenStops) {
    PreviewScene menu;
    ASSERT_TRUE(menu.SongOf(0, 1).preview);
    // Copied once the optional is known to hold a value; its length sets the timing of all the
    // steps below.
    const Song::Preview stretch = *menu.SongOf(0, 1).preview;
    EXPECT_EQ(menu.MusicDuck(), 1.0f);
    ASSERT_TRUE(menu.Tap(menu.Card(1).GetGameObject(), "Cover"));
    ASSERT_EQ(menu.Preview().Playing(), &menu.SongOf(0, 1));
    EXPECT_TRUE(menu.Highlighted(1));
    EXPECT_FALSE(menu.Highlighted(0));
    EXPECT_TRUE(menu.Preview().FromSongMusic()) << "a built-in song is heard from its own music";
    EXPECT_NEAR(menu.Preview().Clip().Length(), stretch.seconds, 0.1) << "the stretch alone, whole frames";

    menu.Seconds(0.25);
    // Half the level after 0.25 seconds means a fade of half a second, on which the later waits
    // rely.
    EXPECT_NEAR(menu.Preview().Level(), 0.5f, 0.05f) << "half way into its fade-in";
    // The duck follows the preview's level in a straight line: level 0 gives 1, level 1 gives
    // DuckedMusic, and level 0.5 lies half way between the two.
    EXPECT_NEAR(menu.MusicDuck(), 1 - (1 - SongPreview::DuckedMusic) * menu.Preview().Level(), 1e-4f);
    menu.Seconds(1);
    EXPECT_FLOAT_EQ(menu.Preview().Level(), 1.0f);
    EXPECT_FLOAT_EQ(menu.MusicDuck(), SongPreview::DuckedMusic);

    // The clip consists of whole frames and can differ slightly from the nominal stretch, so the
    // shorter of the two is used.
    const float length = static_cast<float>(std::min<double>(stretch.seconds, menu.Preview().Clip().Length()));
    // 1.25 seconds have passed, so this stops at length minus 0.25. For a stretch of 10 seconds
    // the checks fall at 9.75 in the fade-out, at 10.25 in the second fade-in, and at 20.25, just
    // after the second play has ended.
    menu.Seconds(length - 1.25 - 0.25); // a quarter second before the first play ends
    EXPECT_NEAR(menu.Preview().Level(), 0.5f, 0.05f) << "fading out at the end of its first play";
    menu.Seconds(0.5);
    EXPECT_NEAR(menu.Preview().Level(), 0.5f, 0.05f) << "and in again for the second";
    EXPECT_EQ(menu.Preview().Playing(), &menu.SongOf(0, 1));
    menu.Seconds(length);
    EXPECT_EQ(menu.Preview().Playing(), nullptr) << "two plays, then silence";
    EXPECT_EQ(menu.MusicDuck(), 1.0f) << "the menu music is back up";
    EXPECT_TRUE(menu.Highlighted(1)) << "the card stays chosen";
}

TEST(SongPreviewSceneTest, ASongNotDownloadedIsHeardFromItsShippedClipAndADownloadedOneFromItsMusic) {
    PreviewScene menu;
    const int remoteMod = 2; // Neon Nights: downloaded songs
    ASSERT_TRUE(menu.Tap(*menu.Mods().scroll->ViewAt(remoteMod), "ModButton"));
    // A reference into the song table, so the download below changes what this same song reports.
    const Song& song = menu.SongOf(remoteMod, 0);
    ASSERT_FALSE(song.music.isLocal);
    ASSERT_FALSE(song.music.IsDownloaded());
    ASSERT_TRUE(menu.Tap(menu.Card(0).GetGameObject(), "SongName"));
    ASSERT_EQ(menu.Preview().Playing(), &song) << "the name chooses the song as the picture does";
    EXPECT_FALSE(menu.Preview().FromSongMusic());
    EXPECT_NEAR(menu.Preview().Clip().Length(), song.preview->seconds, 0.1);

    // Once its music is on the device the preview comes from it.
    bool saved = false;
    // The callback writes to a local variable by reference, and the test steps the host until it
    // has been set; the download finishes in a later frame.
    song.music.Download([&saved](bool inCache) { saved = inCache; }, nullptr);
    ASSERT_TRUE(menu.host.StepUntil([&] { return saved; }, 600));
    // Another card is chosen in between, so that the tap on the first one chooses it afresh and
    // its source is decided again, now with the music on the device.
    ASSERT_TRUE(menu.Tap(menu.Card(1).GetGameObject(), "Cover"));
    ASSERT_TRUE(menu.Tap(menu.Card(0).GetGameObject(), "Cover"));
    EXPECT_EQ(menu.Preview().Playing(), &song);
    EXPECT_TRUE(menu.Preview().FromSongMusic());
    EXPECT_NEAR(menu.Preview().Clip().Length(), song.preview->seconds, 0.1);
}

TEST(SongPreviewSceneTest, AFlickChoosesTheCardThatComesToRestInTheMiddle) {
    PreviewScene menu;
    ASSERT_TRUE(menu.Tap(*menu.Mods().scroll->ViewAt(1), "ModButton")); // New Hot: 20 songs
    engine::RecyclingScrollList& list = *menu.Songs().scroll;
    ::test::UiTest::Drag(menu.host, {540, 1500}, {540, 900}, 5);
    // The drag ends with the list still gliding, so no card has come to rest yet and none may be
    // chosen.
    EXPECT_EQ(menu.Preview().Playing(), nullptr) << "nothing while the list still moves";
    ASSERT_TRUE(menu.host.StepUntil([&] { return list.Velocity() == 0; }, 600));
    // The list has just stopped; one more frame lets the menu choose the card in the middle.
    menu.host.Step();
    const int middle = list.ItemAtCenter();
    // Makes sure that the flick really moved the list on, so that the card chosen is not simply
    // one of the first.
    ASSERT_GT(middle, 3);
    EXPECT_EQ(menu.Preview().Playing(), &menu.SongOf(1, middle));
    EXPECT_TRUE(menu.Card(middle).highlight->ActiveInHierarchy());
    // A move by code also brings another card to the middle, yet the preview has to stay with the
    // song the flick chose.
    list.SetPosition(0); // scrolled by code: no choice made
    menu.host.Step(2);
    EXPECT_EQ(menu.Preview().Playing(), &menu.SongOf(1, middle));
}

TEST(SongPreviewSceneTest, LeavingTheMenuFadesItOutAndStartingALevelOrAnAdSilenceItAtOnce) {
    PreviewScene menu;
    // A second is twice the length of the fade-in, so each part of the test starts from a preview
    // at full level.
    auto choose = [&menu](int card) {
        EXPECT_TRUE(menu.Tap(menu.Card(card).GetGameObject(), "Cover"));
        menu.Seconds(1);
        EXPECT_FLOAT_EQ(menu.Preview().Level(), 1.0f);
    };
    choose(2);
    // Taken before Back is pressed, because Songs() does not ask for inactive objects and could
    // not find the menu once its page is closed.
    SongPreview& preview = menu.Preview(); // the page it stands beside closes
    ASSERT_TRUE(::test::UiTest::ClickButton(menu.host, "SongsBackButton"));
    menu.Seconds(0.25);
    EXPECT_NEAR(preview.Level(), 0.5f, 0.06f) << "Back fades it out";
    // Together with the 0.25 seconds before, this makes 0.55, just past the end of the half-second
    // fade.
    menu.Seconds(0.3);
    EXPECT_EQ(preview.Playing(), nullptr);
    EXPECT_EQ(menu.MusicDuck(), 1.0f);
    menu.OpenSongs();
    EXPECT_FALSE(menu.Highlighted(2)) << "the choice went with the menu";

    choose(3);
    engine::AdScreen::Presentation ad;
    ad.network = "test";
    ad.format = engine::AdFormat::Rewarded;
    // Two seconds of ad, so the three seconds stepped below reach beyond its end.
    ad.seconds = 2;
    ASSERT_TRUE(menu.host.GetEngine().Ads().Present(std::move(ad)));
    // Two frames are about 0.03 seconds, far less than the fade takes, so silence here means that
    // the preview was cut off and not faded out.
    menu.host.Step(2);
    EXPECT_EQ(menu.Preview().Playing(), nullptr) << "a full-screen ad silences it";
    EXPECT_EQ(menu.MusicDuck(), 1.0f);
    menu.Seconds(3);
    EXPECT_EQ(menu.Preview().Playing(), nullptr) << "and it does not come back after the ad";

    choose(0);
    ASSERT_TRUE(menu.Tap(menu.Card(0).GetGameObject(), "SongPlayButton"));
    // Checked right after the tap, with no time stepped for a fade, and the music duck has to be
    // released just as promptly.
    EXPECT_EQ(menu.Preview().Playing(), nullptr) << "Play silences it";
    EXPECT_EQ(menu.MusicDuck(), 1.0f);
}

} // namespace
} // namespace game
