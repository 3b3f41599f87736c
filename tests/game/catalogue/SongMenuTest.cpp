/*
 * Drives the song menu through a headless engine: tests tap tabs, scroll the lists and call the
 * cards' actions, then read back labels, colours, stored values and the level chosen to play. The
 * fixture registers a scene whose builder wires the tab row, the song list and the ads together,
 * and opening the menu again runs that builder anew. Songs live in the fixture and outlast a
 * reopening, while views, menus and the song table do not, so pointers to them must be fetched
 * again afterwards. The clock is set before the first opening because the "New Hot" draw depends
 * on the day.
 */
#include "game/catalogue/SongMenu.h"
#include "game/catalogue/ModItem.h"
#include "game/catalogue/ModMenu.h"
#include "game/catalogue/SongItem.h"

#include "game/ads/AdsManager.h"
#include "game/catalogue/DifficultEx.h"
#include "game/catalogue/LevelManager.h"
#include "game/common/DateTimeText.h"
#include "game/common/FixedWallClock.h"
#include "game/progress/DataManager.h"
#include "game/progress/DiamondLabel.h"
#include "support/TempDir.h"
#include "support/game/TestAds.h"

#include "engine/assets/ResourceRoots.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/HeadlessHost.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RecyclingScrollList.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace game::test {
namespace {

// The asset name and the display name differ on purpose: "s1" is what ShownSongs returns, "Song
// s1" is what a card writes and what its cover and background are chosen by.
SongRef MakeSong(const std::string& name) {
    Song song;
    song.SetName(name);
    song.nameJson = name;
    song.nameSong = "Song " + name;
    song.music.isLocal = true; // nothing to download when a test starts it
    return std::make_shared<const Song>(std::move(song));
}

std::vector<SongRef> MakeSongs(const std::string& prefix, int count) {
    std::vector<SongRef> songs;
    for (int i = 0; i < count; ++i) songs.push_back(MakeSong(prefix + std::to_string(i)));
    return songs;
}

engine::GameObject& UiNode(engine::Scene& scene, std::string name, engine::Transform& parent, engine::Vector2 size) {
    engine::GameObject& object = scene.CreateObject(std::move(name), &parent);
    object.AddComponent<engine::RectTransform>().SetSizeDelta(size);
    return object;
}

engine::Text& Label(engine::Scene& scene, std::string name, engine::Transform& parent) {
    return UiNode(scene, std::move(name), parent, {100, 40}).AddComponent<engine::Text>();
}

// The builder points the item's fields at children of the root it was given, so a tab changes its
// own caption and mark and not those of another tab.
engine::PrefabRef TabTemplate() {
    return engine::MakePrefab("Tab", [](engine::GameObject& root) {
        engine::Scene& scene = root.GetScene();
        root.AddComponent<engine::RectTransform>();
        ModItem& item = root.AddComponent<ModItem>();
        item.button = &root.AddComponent<engine::Button>();
        item.nameText = &Label(scene, "Name", root.GetTransform());
        item.check = &UiNode(scene, "Check", root.GetTransform(), {10, 10});
        // The two colours differ so that a test can tell a chosen tab from the others by its
        // caption.
        item.enable = engine::Color(1, 0.8f, 0);
        item.disable = engine::Color(0.5f, 0.5f, 0.5f);
    });
}

engine::PrefabRef CardTemplate() {
    return engine::MakePrefab("Card", [](engine::GameObject& root) {
        engine::Scene& scene = root.GetScene();
        engine::Transform& t = root.GetTransform();
        root.AddComponent<engine::RectTransform>();
        SongItem& item = root.AddComponent<SongItem>();
        item.nameSong = &Label(scene, "Name", t);
        item.score = &Label(scene, "Score", t);
        item.diff = &Label(scene, "Difficulty", t);
        item.coverInitials = &Label(scene, "Initials", t);
        item.previewImage = &UiNode(scene, "Cover", t, {100, 100}).AddComponent<engine::Image>();
        item.backgroundImage = &UiNode(scene, "Background", t, {100, 100}).AddComponent<engine::Image>();
        // One sprite for each value BackgroundIndex can return, since that value is used directly
        // as an index into this vector.
        for (int i = 0; i < SongItem::BackgroundCount; ++i)
            item.background.push_back(engine::MakeSprite("Art/card-" + std::to_string(i), {100, 100}));
        item.purchased = &UiNode(scene, "Purchased", t, {10, 10});
        item.buy = &UiNode(scene, "Buy", t, {10, 10});
    });
}

// The song menu on its own: a mod row of 5 tabs over a song list that shows two cards of 245
// units at a time, the diamond label, and the ad facade with a test adapter. Packs: "Starter"
// and "Neon" of 8 songs each, "New Hot", "Lounge" of 3 and "Soon" of 2 (the last, closed):
// 21 songs can stand in "New Hot".
struct SongMenuFixture {
    engine::HeadlessHost host;
    FixedWallClock clock;
    // Declared after the clock it refers to, so it is destroyed first and never outlives it.
    engine::ServiceScope<WallClock> clockScope{clock};
    // These three pointers own nothing. Build sets them again each time the menu scene loads, so a
    // copy taken before OpenMenu must not be used after it.
    TestAds* ads = nullptr;
    ModMenu* modMenu = nullptr;
    SongMenu* songMenu = nullptr;
    // Kept here and not in the scene, so that a reopened menu shows the same Song objects and a
    // test can compare them by pointer. A test may also replace an entry and call OpenMenu to have
    // it shown.
    std::vector<SongRef> starter = MakeSongs("s", 8), neon = MakeSongs("n", 8), lounge = MakeSongs("l", 3),
                         soon = MakeSongs("x", 2);

    SongMenuFixture() {
        // Ten in the morning leaves room for a step of eight hours within the same day and a
        // second one past midnight.
        clock.SetLocal(DateTime::FromParts(2026, 12, 24, 10, 0));
        engine::SceneManager& scenes = host.GetEngine().Scenes();
        scenes.Register("Menu", [this](engine::Scene& scene) { Build(scene); });
        scenes.Register("Gameplay", [](engine::Scene& scene) { scene.CreateObject("Level"); });
        OpenMenu();
    }

    // Loads the menu scene anew, as a return to the menu or a restart of the game does.
    void OpenMenu() {
        host.GetEngine().Scenes().LoadSceneNow("Menu");
        host.Step(2); // the tabs made in the first frame start in the second
    }

    // The table is new on each load and its "New Hot" is empty, so whatever songs a test finds
    // there were put in by the menu during that load.
    void Build(engine::Scene& scene) {
        auto table = std::make_shared<SongTable>();
        // Tests address packs by their place here: 1 is "New Hot", 2 is "Neon" with as many songs
        // as "Starter", 3 is "Lounge" with fewer, and 4 is the closed one. A new pack in between
        // would shift them.
        table->mod = {{"Starter", starter}, {"New Hot", {}}, {"Neon", neon}, {"Lounge", lounge}, {"Soon", soon}};
        engine::GameObject& canvas = scene.CreateObject("Canvas");
        canvas.AddComponent<engine::RectTransform>();
        canvas.AddComponent<engine::Canvas>();

        engine::Text& balance = Label(scene, "Diamonds", canvas.GetTransform());
        balance.GetGameObject().AddComponent<DiamondLabel>().text = &balance;

        // The height of 490 is two cards of 245, which is why two songs are shown at the top of
        // the list; a position between two cards shows three.
        engine::GameObject& songs = UiNode(scene, "SongList", canvas.GetTransform(), {1000, 490});
        auto& songList = songs.AddComponent<engine::RecyclingScrollList>();
        songList.itemTemplate = CardTemplate();
        songMenu = &songs.AddComponent<SongMenu>();
        songMenu->scroll = &songList;
        songMenu->songTable = table;

        engine::GameObject& row = UiNode(scene, "ModRow", canvas.GetTransform(), {1080, 120});
        auto& tabs = row.AddComponent<engine::RecyclingScrollList>();
        tabs.axis = engine::RecyclingScrollList::Axis::Horizontal;
        tabs.itemTemplate = TabTemplate();
        modMenu = &row.AddComponent<ModMenu>();
        modMenu->songTable = table;
        modMenu->songMenu = songMenu;

        AdsManager& facade = scene.CreateObject("Ads").AddComponent<AdsManager>();
        auto adapter = std::make_unique<TestAds>();
        // The raw pointer is taken before the adapter moves into the facade, which owns it from
        // then on. Tests use it to set what is ready and to end a video.
        ads = adapter.get();
        facade.mediationSupport = true;
        facade._mediation = std::move(adapter);
    }

    engine::RecyclingScrollList& SongList() { return *songMenu->scroll; }
    engine::RecyclingScrollList& ModRow() { return *modMenu->scroll; }
    // ViewAt gives null for an item without a view, as ShownSongs allows for. Tab and Card do not
    // check, so the index must be in sight; scroll to it first.
    ModItem& Tab(int index) { return *ModRow().ViewAt(index)->GetComponent<ModItem>(); }
    SongItem& Card(int index) { return *SongList().ViewAt(index)->GetComponent<SongItem>(); }
    // Goes through the items by index, not through the views, so the names come in list order even
    // after views were reused for other songs.
    std::vector<std::string> ShownSongs() {
        std::vector<std::string> names;
        for (int i = 0; i < SongList().ItemCount(); ++i)
            if (engine::GameObject* view = SongList().ViewAt(i))
                names.push_back(view->GetComponent<SongItem>()->songData->Name());
        return names;
    }
    // Chooses a tab as a tap on it does.
    void ChooseTab(int index) { Tab(index).button->onClick.Invoke(); }
    static bool Shown(engine::GameObject* object) { return object->ActiveSelf(); }
};

TEST(SongMenuTest, StartingMarksTheFirstSongOwnedDrawsNewHotAndListsTheFirstMod) {
    SongMenuFixture f;
    EXPECT_TRUE(f.starter[0]->IsBought()) << "the first song is owned even on a new installation";
    // One fewer than the 21 songs that could stand here, so the draw stops at 20.
    EXPECT_EQ(f.modMenu->songTable->mod[1].songs.size(), 20u);
    EXPECT_TRUE(engine::Store().HasKey(SongTable::NewHotDataKey));
    EXPECT_EQ(f.ModRow().ItemCount(), 5);
    EXPECT_EQ(f.ShownSongs(), (std::vector<std::string>{"s0", "s1"}));
    EXPECT_TRUE(f.Shown(f.Card(0).purchased));
    EXPECT_FALSE(f.Shown(f.Card(0).buy));
    EXPECT_FALSE(f.Shown(f.Card(1).purchased));
    EXPECT_TRUE(f.Shown(f.Card(1).buy));

    EXPECT_EQ(ModItem::CurrentItem(), &f.Tab(0));
    EXPECT_TRUE(f.Shown(f.Tab(0).check));
    EXPECT_EQ(f.Tab(0).nameText->GetText(), "Starter");
    // Stops before tab 4, which is not in sight until the row is scrolled.
    for (int i = 1; i < 4; ++i) EXPECT_FALSE(f.Shown(f.Tab(i).check)) << "tab " << i;
}

TEST(SongMenuTest, ALongModNameBreaksAtTheSpaceNearestItsMiddle) {
    struct Case {
        const char* name;
        const char* caption;
    };
    // "The Long Road Home" has 18 characters and spaces at 3, 8 and 13; the one at 8 is nearest
    // the middle, 9. "Neon Nights", with 11 characters, stays on one line although it has a space,
    // and "Unbreakablename" is as long as "Midnight Lounge" but has no space to break at.
    const Case cases[] = {
        {"New Hot", "New Hot"},
        {"Neon Nights", "Neon Nights"},
        {"Midnight Lounge", "Midnight\nLounge"},
        {"The Long Road Home", "The Long\nRoad Home"},
        {"Unbreakablename", "Unbreakablename"},
    };
    for (const Case& c : cases) EXPECT_EQ(ModMenu::TabCaption(c.name), c.caption) << c.name;
}

TEST(SongMenuTest, ChoosingATabMovesTheMarkAndTheLastTabCannotBeChosen) {
    SongMenuFixture f;
    f.ModRow().SetPosition(f.ModRow().MaxPosition()); // bring the last tab into sight
    ModItem& last = f.Tab(4);
    EXPECT_EQ(last.nameText->GetText(), "Soon");
    EXPECT_FALSE(last.button->Interactable());
    EXPECT_FALSE(f.Shown(last.check));
    // The closed tab is shut off twice: its button does not react, and the item has no callback to
    // run either.
    EXPECT_FALSE(last.onClick);

    f.ChooseTab(3);
    EXPECT_EQ(f.modMenu->activeIndex, 3);
    EXPECT_EQ(ModItem::CurrentItem(), &f.Tab(3));
    EXPECT_TRUE(f.Shown(f.Tab(3).check));
    EXPECT_EQ(f.Tab(3).nameText->GetColor(), f.Tab(3).enable);
    EXPECT_EQ(f.ShownSongs(), (std::vector<std::string>{"l0", "l1"}));

    // Scrolling the row back refills the first tabs: none is marked but the chosen one.
    f.ModRow().SetPosition(0);
    // The view now showing tab 0 may have shown another tab before, so filling it must also clear
    // the mark and the colour, not just set them on the chosen tab.
    EXPECT_FALSE(f.Shown(f.Tab(0).check));
    EXPECT_EQ(f.Tab(0).nameText->GetColor(), f.Tab(0).disable);
}

TEST(SongMenuTest, AModWithAsManySongsRefillsTheViewsAndAnotherCountRebuildsTheList) {
    SongMenuFixture f;
    // With cards of 245 units, 600 lies within card 2 (490 to 735), and the lower edge at 1090
    // lies within card 4 (980 to 1225).
    f.SongList().SetPosition(600); // songs 2 to 4 in sight
    ASSERT_EQ(f.ShownSongs(), (std::vector<std::string>{"s2", "s3", "s4"}));

    f.ChooseTab(2); // "Neon": 8 songs, as many as "Starter"
    EXPECT_EQ(f.SongList().Position(), 600) << "a refill keeps the place in the list";
    EXPECT_EQ(f.ShownSongs(), (std::vector<std::string>{"n2", "n3", "n4"}));

    f.ChooseTab(1); // "New Hot": 20 songs
    EXPECT_EQ(f.SongList().ItemCount(), 20);
    EXPECT_EQ(f.SongList().Position(), 0) << "a new count starts the list over at its top";
    // The drawn songs are read from the table because the draw decides them; only their number is
    // known beforehand.
    const std::vector<SongRef>& newHot = f.modMenu->songTable->mod[1].songs;
    EXPECT_EQ(f.ShownSongs(), (std::vector<std::string>{newHot[0]->Name(), newHot[1]->Name()}));

    f.modMenu->LoadMod(3); // "Lounge", without choosing its tab
    EXPECT_EQ(f.ShownSongs(), (std::vector<std::string>{"l0", "l1"}));
    // LoadMod changes the list only, so the index still names "New Hot" from the last tap.
    EXPECT_EQ(f.modMenu->activeIndex, 1);
}

TEST(SongMenuTest, NewHotIsKeptThroughTheDayAndDrawnAgainTheNextDay) {
    SongMenuFixture f;
    // Looks the table up through the fixture on each call, since OpenMenu replaces both the menu
    // and the table.
    auto newHot = [&f] {
        std::vector<std::string> names;
        for (const SongRef& song : f.modMenu->songTable->mod[1].songs) names.push_back(song->Name());
        return names;
    };
    const std::vector<std::string> first = newHot();
    ASSERT_EQ(first.size(), 20u);

    f.clock.AdvanceSeconds(8 * 3600); // 18:00 the same day
    f.OpenMenu();
    // The reopened menu began with an empty "New Hot", so equal names in equal order mean that the
    // draw was restored from the store and not made again.
    EXPECT_EQ(newHot(), first);

    f.clock.AdvanceSeconds(8 * 3600); // 02:00 the next day
    f.OpenMenu();
    EXPECT_NE(newHot(), first);
    EXPECT_EQ(newHot().size(), 20u);
    // The stored value is the new date alone, without the hour of 02:00 at which the menu was
    // opened.
    EXPECT_EQ(engine::Store().GetString(SongTable::IsNewDayKey),
              *DateTimeText::Encode(DateTime::FromParts(2026, 12, 25)));
}

TEST(SongMenuTest, ACardShowsTheStoredValuesOfItsSongAndAGeneratedCoverWithoutAPicture) {
    SongMenuFixture f;
    f.starter[1]->SetScore(1234);
    f.starter[1]->SetCurrentDifficult(DifficultType::Hard);
    // The cards were filled when the menu opened, before the score and difficulty were set, so
    // they are filled again here.
    f.SongList().RefillVisible();
    SongItem& card = f.Card(1);
    EXPECT_EQ(card.nameSong->GetText(), "Song s1");
    EXPECT_EQ(card.score->GetText(), "BEST SCORE: 1234");
    EXPECT_EQ(card.diff->GetText(), "Hard");
    EXPECT_EQ(card.diff->GetColor(), DifficultEx::GetColor(DifficultType::Hard));
    EXPECT_EQ(card.previewImage->GetSprite(), nullptr);
    EXPECT_EQ(card.previewImage->GetColor(), SongItem::CoverColor("Song s1"));
    // The first letters of the two words in "Song s1", in capitals.
    EXPECT_EQ(card.coverInitials->GetText(), "SS");
    EXPECT_EQ(card.backgroundImage->GetSprite(),
              card.background[static_cast<size_t>(SongItem::BackgroundIndex("Song s1"))]);
    // Showing a song writes its difficulty, also when nothing changed.
    EXPECT_TRUE(engine::Store().HasKey(f.starter[0]->CurrentDifficultKey()));
}

// Songs with covers, as the game's have: a card shows its song's picture, a card refilled for
// that song later shows the same sprite (made once), and a missing picture gives the generated
// cover and a warning.
TEST(SongMenuTest, ACardShowsItsSongsPictureMadeOnceForEveryShowing) {
    ::test::TempDir art;
    engine::ResourceRoots roots{{art.Path()}};
    // In place before the fixture and destroyed after it, so the folder of pictures can be found
    // for as long as the menu exists.
    engine::ServiceScope<engine::ResourceRoots> rootsScope{roots};
    for (int i = 0; i < 8; ++i) {
        if (i == 1) continue;
        // The stream is a temporary and closes at the end of the statement, so the file is
        // complete before a card asks for it.
        std::ofstream(art / ("n" + std::to_string(i) + ".svg")) << R"(<svg xmlns="http://www.w3.org/2000/svg"/>)";
    }
    SongMenuFixture f;
    for (size_t i = 0; i < f.neon.size(); ++i) {
        // Songs are shared as const, so the icon is set on a copy that takes the old one's place.
        // The menu the constructor opened still shows the old songs until OpenMenu runs.
        Song song = *f.neon[i];
        song.icon = "n" + std::to_string(i); // n1 has no file
        f.neon[i] = std::make_shared<const Song>(std::move(song));
    }
    // Starts before the menu is reopened, so that a warning given while cards are first filled is
    // caught too.
    engine::LogCapture log;
    f.OpenMenu();
    f.ChooseTab(2);
    f.host.Step();
    const engine::SpriteRef first = f.Card(0).previewImage->GetSprite();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->path, "n0");
    EXPECT_EQ(f.Card(0).previewImage->GetColor(), engine::Color::White());
    EXPECT_EQ(f.Card(0).coverInitials->GetText(), "") << "a picture needs no initials";
    EXPECT_EQ(f.Card(1).previewImage->GetSprite(), nullptr);
    EXPECT_EQ(f.Card(1).previewImage->GetColor(), SongItem::CoverColor("Song n1"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "catalogue: song \"Song n1\" has no picture at \"n1\""));

    engine::GameObject* firstView = f.SongList().ViewAt(0);
    f.SongList().SetPosition(f.SongList().MaxPosition());
    // Proves that the view was really reused. If it still held n0, finding the same sprite after
    // scrolling back would show nothing about how often it is made.
    ASSERT_NE(firstView->GetComponent<SongItem>()->songData, f.neon[0]) << "its card shows another song now";
    f.SongList().SetPosition(0);
    EXPECT_EQ(f.Card(0).previewImage->GetSprite(), first) << "the same sprite, not a new one per showing";
}

TEST(SongMenuTest, BackgroundsAreFixedPerNameAndUseAllFour) {
    std::vector<int> seen(SongItem::BackgroundCount, 0);
    // 64 names are enough for each background to come up at least once, which the last loop
    // checks.
    for (int i = 0; i < 64; ++i) {
        const std::string name = "Song " + std::to_string(i);
        const int index = SongItem::BackgroundIndex(name);
        ASSERT_GE(index, 0);
        ASSERT_LT(index, SongItem::BackgroundCount);
        EXPECT_EQ(SongItem::BackgroundIndex(name), index);
        ++seen[static_cast<size_t>(index)];
    }
    for (int count : seen) EXPECT_GT(count, 0);
}

TEST(SongMenuTest, ChangingTheDifficultyWrapsAtBothEndsAndIsStored) {
    SongMenuFixture f;
    SongItem& card = f.Card(1);
    struct Case {
        int amount;
        DifficultType expected;
    };
    // The steps build on each other from Easy, where a new song starts: back past the first gives
    // Hard, then Normal, then forward to Hard, past the last to Easy, and on to Normal.
    const Case cases[] = {{-1, DifficultType::Hard},
                          {-1, DifficultType::Normal},
                          {1, DifficultType::Hard},
                          {1, DifficultType::Easy},
                          {1, DifficultType::Normal}};
    for (const Case& c : cases) {
        card.ChangeDifficult(c.amount);
        EXPECT_EQ(f.starter[1]->CurrentDifficult(), c.expected);
        EXPECT_EQ(card.diff->GetText(), DifficultEx::GetName(c.expected));
        EXPECT_EQ(card.diff->GetColor(), DifficultEx::GetColor(c.expected));
    }
    f.OpenMenu();
    // The card is fetched again because OpenMenu built a new scene, and the reference taken at the
    // start belongs to the old one.
    EXPECT_EQ(f.Card(1).diff->GetText(), "Normal") << "the choice is shown again after a restart";
}

TEST(SongMenuTest, BuyingNeedsTwoHundredDiamondsAndShowsPlayAtOnce) {
    struct Case {
        int32_t balance;
        bool owned;
        int32_t left;
    };
    // One diamond short buys nothing and takes nothing; exactly 200 is enough and leaves 0; 450
    // leaves 250.
    for (const Case& c : {Case{199, false, 199}, Case{200, true, 0}, Case{450, true, 250}}) {
        SongMenuFixture f;
        DataManager::SetDiamond(c.balance);
        f.Card(1).Buy();
        EXPECT_EQ(f.starter[1]->IsBought(), c.owned) << c.balance;
        EXPECT_EQ(DataManager::Diamond(), c.left) << c.balance;
        // Read without refilling the list, so Buy itself has to switch the card from its buy part
        // to its purchased part.
        EXPECT_EQ(f.Shown(f.Card(1).purchased), c.owned) << c.balance;
        EXPECT_EQ(f.Shown(f.Card(1).buy), !c.owned) << c.balance;
    }
}

TEST(SongMenuTest, TryingStartsTheSongOnlyAfterAWatchedVideoAndNeverOwnsIt) {
    enum class Viewing { Watched, ClosedEarly, NotReady };
    for (Viewing viewing : {Viewing::Watched, Viewing::ClosedEarly, Viewing::NotReady}) {
        SongMenuFixture f;
        // The manager is one shared instance, so a song started in an earlier pass or test would
        // otherwise be taken for a result of this one.
        LevelManager::Instance().currentSong = nullptr;
        f.ads->rewardedReady = viewing != Viewing::NotReady;
        f.Card(1).Try();
        f.SongList().SetPosition(600); // the card may show another song by the time the video ends
        // The argument tells whether the video was watched to its end. When none was ready, none
        // was shown and there is nothing to close.
        if (viewing != Viewing::NotReady) f.ads->Close(viewing == Viewing::Watched);
        const bool started = LevelManager::Instance().currentSong == f.starter[1];
        EXPECT_EQ(started, viewing == Viewing::Watched) << static_cast<int>(viewing);
        // Together with the check above, this rules out that some other song was started, such as
        // the one the scrolled card shows by then.
        EXPECT_EQ(LevelManager::Instance().currentSong == nullptr, viewing != Viewing::Watched);
        if (started) {
            EXPECT_EQ(LevelManager::Instance().currentMod, "Starter") << "the mod of the tried card";
        }
        EXPECT_EQ(f.ads->rewardedShows, viewing == Viewing::NotReady ? 0 : 1);
        EXPECT_FALSE(f.starter[1]->IsBought());
    }
}

TEST(SongMenuTest, PlayingStartsTheSongAndAsksForAnInterstitial) {
    SongMenuFixture f;
    f.ads->interstitialReady = true;
    LevelManager::Instance().currentSong = nullptr;
    // Card 0 is used because its song is owned from the start, so no purchase is needed before
    // playing.
    f.Card(0).Play();
    EXPECT_EQ(LevelManager::Instance().currentSong, f.starter[0]);
    EXPECT_EQ(LevelManager::Instance().currentMod, "Starter");
    EXPECT_EQ(f.ads->interstitialShows, 1);
    EXPECT_EQ(AdsManager::InterPass(), 1);
}

// The level's look follows the pack the song was played from: a card refilled for another
// pack (the same views, as both packs hold as many songs) starts its song from that pack.
TEST(SongMenuTest, PlayingFromAnotherPackStartsTheLevelFromThatPack) {
    SongMenuFixture f;
    f.ChooseTab(2);
    f.Card(0).Play();
    EXPECT_EQ(LevelManager::Instance().currentSong, f.neon[0]);
    // A card that kept the pack name from its first filling would still give "Starter" here.
    EXPECT_EQ(LevelManager::Instance().currentMod, "Neon");
}

} // namespace
} // namespace game::test
