// The rainbow offer in a menu scene on the headless host's real-time clock, with a wall clock
// the tests set: when the offer comes, that it stops once the song is bought, and that only a
// rewarded viewing plays the song.
#include "game/scenes/RainbowOfferBuilder.h"

#include "game/ads/AdsManager.h"
#include "game/catalogue/LevelManager.h"
#include "game/common/FixedWallClock.h"
#include "game/common/UIManager.h"
#include "game/menu/DGManager.h"
#include "game/menu/RainbowPopup.h"
#include "game/menu/RainbowTime.h"
#include "game/progress/DataManager.h"
#include "game/scenes/UiFactory.h"
#include "support/game/TestAds.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Service.h"
#include "engine/platform/HeadlessHost.h"
#include "engine/store/KeyValueStore.h"
#include "support/UiTest.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace game {
namespace {

constexpr int kSecond = 60; // frames

constexpr int64_t kNow = 1'798'000'000; // Unix seconds

// Members are destroyed in reverse order, so the host and its scenes go before the clock scope and
// the clock they may still read. The log capture exists before the constructor body runs, so it
// also holds what the first menu load writes.
struct RainbowMenu {
    FixedWallClock clock{DateTime::UnixEpochTicks + kNow * DateTime::TicksPerSecond};
    engine::ServiceScope<WallClock> clockScope{clock};
    engine::HeadlessHost host;
    engine::LogCapture log;
    test::TestAds* ads = nullptr;
    SongRef song;

    // `lastOffer`: the text stored under "rainbowTime", or nothing stored.
    explicit RainbowMenu(std::optional<std::string> lastOffer, bool tutorialPlayed = true) {
        // Both saved values are written before the menu loads, because the due check already runs
        // while the menu starts.
        DataManager::SetTutorial(tutorialPlayed);
        if (lastOffer) engine::Store().SetString("rainbowTime", *lastOffer);
        // Fatal assertions cannot be used in a constructor, so a failed load is only recorded, and
        // an empty song keeps the next line from reading an empty optional.
        std::optional<Song> loaded = Song::Load("Song/sunny-sidewalk");
        EXPECT_TRUE(loaded);
        song = std::make_shared<Song>(loaded ? *loaded : Song());
        song->SetIsBought(false);
        // The builder captures this fixture and runs again on each load of "Menu", so the fixture
        // must stay in place, and `song` is set before the first load.
        host.GetEngine().Scenes().Register("Menu", [this](engine::Scene& scene) { Build(scene); });
        host.GetEngine().Scenes().Register("Gameplay", [](engine::Scene&) {});
        host.GetEngine().Scenes().LoadSceneNow("Menu");
        host.Step();
    }

    void Build(engine::Scene& scene) {
        AdsManager& facade = scene.CreateObject("AdsManager").AddComponent<AdsManager>();
        facade.mediationSupport = true;
        auto adapter = std::make_unique<test::TestAds>();
        adapter->rewardedReady = true;
        // The raw pointer is taken before the move, which leaves `adapter` empty. The facade owns
        // the adapter, and a rebuilt menu points `ads` at the new one.
        ads = adapter.get();
        facade._mediation = std::move(adapter);
        UiFactory ui(scene);
        engine::GameObject& canvas = ui.Canvas();
        ui.FullScreen("MainMenu", canvas).AddComponent<RainbowTime>();
        RainbowOffer offer = RainbowOfferBuilder::Build(ui, canvas, song);
        UIManager& manager = scene.CreateObject("UIManager").AddComponent<UIManager>();
        manager.popupProperties = offer.popups;
        manager.Init();
    }

    RainbowPopup* Popup() { return host.GetScene().FindObjectOfType<RainbowPopup>(true); }
    // A missing popup and a hidden one both count as not offered, so this also works once the menu
    // scene has been left.
    bool Offered() { return Popup() && Popup()->GetGameObject().ActiveInHierarchy(); }
    // The main menu panel is shown again (the player comes back from another panel).
    void ShowMainMenuAgain() {
        engine::GameObject& panel = host.GetScene().FindObjectOfType<RainbowTime>()->GetGameObject();
        // Switching off first makes the second call a real change from hidden to shown; the panel
        // is already active when tests call this.
        panel.SetActive(false);
        panel.SetActive(true);
    }
    // Moves both clocks: the wall clock jumps the whole way first, then the frames run, so each of
    // those frames reads the final wall time.
    void Seconds(double seconds) {
        clock.SetUtcTicks(clock.UtcTicks() + static_cast<int64_t>(seconds * DateTime::TicksPerSecond));
        host.StepSeconds(seconds);
    }
    void CloseOffer() {
        ASSERT_TRUE(::test::UiTest::ClickButton(host, "CloseButton"));
        host.Step(kSecond);
    }
};

TEST(RainbowOfferTest, AnOfferOlderThan180SecondsIsDueAtStart) {
    struct Case {
        const char* name;
        std::optional<std::string> lastOffer;
        bool offeredAtStart;
    };
    // The limit is strict at the moment of the start: an age of 181 is due, 180 is not. Text that
    // is not wholly a number gives no offer, unlike a missing value.
    const Case cases[] = {
        {"first run ever", std::nullopt, true},
        {"181 s ago", std::to_string(kNow - 181), true},
        {"180 s ago", std::to_string(kNow - 180), false},
        {"100 s ago", std::to_string(kNow - 100), false},
        {"not a number", "12abc", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RainbowMenu m(c.lastOffer);
        m.Seconds(0.9);
        EXPECT_FALSE(m.Offered()) << "the popup waits a second after the menu shows";
        m.Seconds(0.2);
        EXPECT_EQ(m.Offered(), c.offeredAtStart);
        if (c.offeredAtStart) {
            // The popup opens during the second call, when the wall clock reads kNow + 1.1; the
            // time is stored in whole seconds, hence kNow + 1.
            EXPECT_EQ(engine::Store().GetString("rainbowTime"), std::to_string(kNow + 1));
        }
        // False in each case for one of two reasons: the opened popup has used up the request, or
        // none was raised.
        EXPECT_FALSE(DGManager::Showable());
    }
}

TEST(RainbowOfferTest, TheOfferComesBackEvery181Seconds) {
    RainbowMenu m(std::to_string(kNow - 100));
    // By now the stored offer is 280 seconds old, yet nothing is raised: after the start the
    // running timer decides, not the stored age.
    m.Seconds(180);
    EXPECT_FALSE(DGManager::Showable());
    m.Seconds(1.1);
    EXPECT_TRUE(DGManager::Showable());
    // A raised request opens nothing by itself; the popup comes only after the menu panel is shown
    // again and its one-second wait has passed.
    m.ShowMainMenuAgain();
    m.Seconds(1.1);
    EXPECT_TRUE(m.Offered());
    m.CloseOffer();
    m.Seconds(181);
    m.ShowMainMenuAgain();
    m.Seconds(1.1);
    EXPECT_TRUE(m.Offered()) << "watching or not, the offer returns";
}

TEST(RainbowOfferTest, ABoughtSongIsNeverOfferedAgain) {
    RainbowMenu m(std::nullopt);
    EXPECT_TRUE(DGManager::Showable()) << "raised before the purchase";
    // Bought inside the one-second wait, after the request was raised but before the popup
    // appears.
    m.song->SetIsBought(true);
    m.Seconds(1.1);
    EXPECT_FALSE(m.Offered()) << "the requested popup hides itself";
    EXPECT_TRUE(m.log.Contains(engine::LogLevel::Debug, "rainbow: false"));
    m.Seconds(181 * 3);
    m.ShowMainMenuAgain();
    m.Seconds(1.1);
    EXPECT_FALSE(DGManager::Showable());
    EXPECT_FALSE(m.Offered());
    EXPECT_EQ(m.log.Count("rainbow: showable"), 1) << "the check stopped at the first tick after the purchase";
}

TEST(RainbowOfferTest, NoOfferBeforeTheTutorialHasBeenPlayed) {
    RainbowMenu m(std::nullopt, false);
    m.Seconds(1.1);
    EXPECT_FALSE(m.Offered());
    EXPECT_TRUE(DGManager::Showable()) << "the offer waits for a later menu";
    DataManager::SetTutorial(true);
    // The request raised at the start is still pending, so 1.1 seconds are enough here and no new
    // 181-second wait is needed.
    m.ShowMainMenuAgain();
    m.Seconds(1.1);
    EXPECT_TRUE(m.Offered());
}

TEST(RainbowOfferTest, OnlyAWatchedAdPlaysTheSongOnceWithoutBuyingIt) {
    enum class Viewing { Watched, ClosedEarly, NotReady };
    for (Viewing viewing : {Viewing::Watched, Viewing::ClosedEarly, Viewing::NotReady}) {
        SCOPED_TRACE(static_cast<int>(viewing));
        RainbowMenu m(std::nullopt);
        m.Seconds(1.1);
        ASSERT_TRUE(m.Offered());
        m.ads->rewardedReady = viewing != Viewing::NotReady;
        // Compared as a difference, so plays counted in earlier rounds of this loop do not matter.
        const uint64_t loadings = LevelManager::Instance().Generation();
        ASSERT_TRUE(::test::UiTest::ClickButton(m.host, "WatchButton"));
        // Without a ready ad the press opens no viewing, so there is nothing to close.
        if (viewing != Viewing::NotReady) m.ads->Close(viewing == Viewing::Watched);
        m.host.Step();
        const bool played = viewing == Viewing::Watched;
        EXPECT_EQ(LevelManager::Instance().Generation(), loadings + (played ? 1 : 0));
        if (played) {
            EXPECT_EQ(LevelManager::Instance().currentSong, m.song);
        }
        m.host.Step(kSecond);
        EXPECT_EQ(m.Offered(), !played) << "the popup stays open unless the song plays";
        EXPECT_FALSE(m.song->IsBought());
    }
}

TEST(RainbowOfferTest, AMenuBuiltAgainKeepsOneTimer) {
    // An offer 100 seconds old is not due at the start, so none of the three menu builds logs a
    // request of its own. After 182 seconds one timer has logged once; timers left over from
    // earlier builds would raise the count.
    RainbowMenu m(std::to_string(kNow - 100));
    m.host.GetEngine().Scenes().LoadScene("Menu");
    m.host.Step();
    m.host.GetEngine().Scenes().LoadScene("Menu");
    m.host.Step();
    m.Seconds(182);
    EXPECT_EQ(m.log.Count("rainbow: showable"), 1);
}

} // namespace
} // namespace game
