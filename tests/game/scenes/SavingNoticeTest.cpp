// The player is told once, in the active scene, that progress will not be saved this run:
// the game's real scenes from start-up on, on a store that cannot be opened.
#include "game/common/SavingNotice.h"
#include "game/common/NoticePopup.h"
#include "game/common/Strings.h"
#include "game/gameplay/GameManager.h"
#include "game/menu/StartRequest.h"
#include "game/progress/DataManager.h"
#include "game/progress/ShopItem.h"
#include "game/scenes/GameScenes.h"

#include "MainMenuStart.h"
#include "engine/core/Log.h"
#include "engine/platform/HeadlessHost.h"
#include "engine/store/SqliteStore.h"
#include "engine/store/StoreFaults.h"
#include "game/common/TimeZoneScope.h"
#include "support/TempDir.h"
#include "support/UiTest.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>

namespace game {
namespace {

namespace fs = std::filesystem;

struct StartUp {
    engine::HeadlessHost host;
    ::test::TempDir data;
    engine::LogCapture log;

    // A store below a regular file: it cannot be opened, even by root.
    explicit StartUp(bool storeWorks, std::optional<StartRequest> request = std::nullopt) {
        std::ofstream(data / "blocked") << "a file, not a folder";
        const auto folder = storeWorks ? data.Path() : data / "blocked" / "beatroad";
        host.GetEngine().SetStore(std::make_unique<engine::SqliteStore>(engine::SqliteStore::PathIn(folder)));
        DataManager::SetTutorial(true);
        PendingStartRequest() = std::move(request);
        GameScenes::Register(host.GetEngine());
        host.GetEngine().Scenes().LoadSceneNow(GameScenes::FirstScene());
        host.Step(4);
    }
    NoticePopup* Shown() {
        NoticePopup* popup = host.GetScene().FindObjectOfType<NoticePopup>();
        return popup && popup->GetGameObject().ActiveInHierarchy() ? popup : nullptr;
    }
    std::string Scene() { return host.GetEngine().Scenes().ActiveSceneName(); }
};

TEST(SavingNoticeTest, TheMenuTellsOnceAndOkClosesItForTheRun) {
    StartUp s(false);
    ASSERT_TRUE(s.host.StepUntil([&] { return s.Shown() != nullptr; }, 10 * 60));
    ASSERT_EQ(s.Scene(), "Menu");
    NoticePopup* popup = s.Shown();
    EXPECT_EQ(popup->title->GetText(), Strings::Get(SavingNotice::TitleKey));
    EXPECT_EQ(popup->meaning->GetText(), Strings::Get(SavingNotice::MeaningKey));
    EXPECT_EQ(popup->reason->GetText(), "The save folder cannot be used.");

    ASSERT_TRUE(::test::UiTest::ClickButton(s.host, "OkButton"));
    s.host.Step(60);
    EXPECT_EQ(s.Shown(), nullptr);
    // Another scene of the same run does not tell again.
    s.host.GetEngine().Scenes().LoadScene("Gameplay");
    s.host.Step(60);
    ASSERT_EQ(s.Scene(), "Gameplay");
    EXPECT_EQ(s.Shown(), nullptr);
}

TEST(SavingNoticeTest, ALevelOpenedAtStartUpTellsInTheLevel) {
    StartUp s(false, StartRequest{"Sunny Sidewalk", DifficultType::Easy});
    ASSERT_TRUE(s.host.StepUntil([&] { return s.Scene() == "Gameplay"; }, 120));
    s.host.Step(2);
    ASSERT_NE(s.Shown(), nullptr) << "shown in the level, not left behind in the menu";
    ASSERT_TRUE(::test::UiTest::ClickButton(s.host, "OkButton"));
    s.host.Step(60);
    EXPECT_EQ(s.Shown(), nullptr);
}

TEST(SavingNoticeTest, AWorkingStoreShowsNothing) {
    StartUp s(true);
    s.host.Step(10 * 60);
    EXPECT_EQ(s.Scene(), "Menu");
    EXPECT_EQ(s.Shown(), nullptr);
}

// With the disk full from the press on, a purchase or a claim pays, spends and shows nothing:
// the item stays locked and unworn, the day stays claimable, the balance stays; the notice says why.
TEST(SavingNoticeTest, APurchaseOrClaimThatCannotBeSavedShowsNothingDone) {
    struct Case {
        const char* open;
        const char* press;
        std::function<bool()> done;
    };
    auto shopSlot = [](const char* name) { return ::test::UiTest::FindButton(name)->GetComponent<ShopItem>(); };
    const Case cases[] = {
        {"ShopButton", "Slot surfer",
         [&] {
             return !shopSlot("Slot surfer")->lockLabel->ActiveSelf() || shopSlot("Slot surfer")->outline->ActiveSelf();
         }},
        {"DailyRewardButton", "Day1", [] { return !::test::UiTest::FindButton("Day1")->IsInteractable(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.press);
        engine::HeadlessHost host;
        ::test::TempDir data;
        host.GetEngine().SetStore(std::make_unique<engine::SqliteStore>(engine::SqliteStore::PathIn(data.Path())));
        DataManager::SetDiamond(1000);
        test::StartAtTheMainMenu(host);
        ASSERT_TRUE(::test::UiTest::ClickButton(host, c.open));
        host.Step(30);
        engine::StoreFaults::Arm(engine::StoreFaults::Fault::DiskFull, 1);
        EXPECT_TRUE(::test::UiTest::ClickButton(host, c.press));
        host.Step(3 * 60);
        engine::StoreFaults::Disarm();
        EXPECT_FALSE(c.done());
        EXPECT_EQ(DataManager::Diamond(), 1000);
        NoticePopup* notice = host.GetScene().FindObjectOfType<NoticePopup>();
        ASSERT_TRUE(notice && notice->GetGameObject().ActiveInHierarchy());
        EXPECT_EQ(notice->reason->GetText(), "The disk is full.");
    }
}

// A store whose header was overwritten (not one value left to save): the start restores it
// from the backup of the start before, and the player is told when that progress is from.
TEST(SavingNoticeTest, AStoreDamagedBeyondSavingIsRestoredFromItsBackupAndThePlayerIsTold) {
    TimeZoneScope zone(kBerlin);
    ::test::TempDir data;
    const auto file = engine::SqliteStore::PathIn(data.Path());
    fs::path backup;
    {
        engine::SqliteStore store(file);
        store.SetInt(DataManager::TutorialKey, 1);
        store.SetInt(DataManager::DiamondKey, 500);
        ASSERT_TRUE(store.KeepBackup());
        store.SetInt(DataManager::DiamondKey, 520);
        backup = store.BackupPath();
    }
    // The backup was made on 2026-03-12 at 09:30 in Berlin (08:30 UTC).
    fs::last_write_time(backup,
                        std::chrono::file_clock::from_sys(std::chrono::sys_seconds{std::chrono::seconds{1773304200}}));
    std::string bytes(100, 'X');
    std::fstream(file, std::ios::in | std::ios::out | std::ios::binary).write(bytes.data(), 100);

    engine::HeadlessHost host;
    host.GetEngine().SetStore(std::make_unique<engine::SqliteStore>(file));
    GameScenes::Register(host.GetEngine());
    host.GetEngine().Scenes().LoadSceneNow(GameScenes::FirstScene());
    auto shown = [&]() -> NoticePopup* {
        NoticePopup* popup = host.GetScene().FindObjectOfType<NoticePopup>();
        return popup && popup->GetGameObject().ActiveInHierarchy() ? popup : nullptr;
    };
    ASSERT_TRUE(host.StepUntil([&] { return shown() != nullptr; }, 10 * 60));
    EXPECT_EQ(DataManager::Diamond(), 500);
    EXPECT_TRUE(DataManager::Tutorial());
    EXPECT_EQ(shown()->title->GetText(), Strings::Get(SavingNotice::DamageTitleKey));
    EXPECT_EQ(shown()->meaning->GetText(), "Restored as it was on 2026-03-12 at 09:30.");
    ASSERT_TRUE(::test::UiTest::ClickButton(host, "OkButton"));
    host.Step(60);
    EXPECT_EQ(shown(), nullptr) << "told once";
    host.Step(10 * 60);
    EXPECT_EQ(host.GetEngine().Scenes().ActiveSceneName(), "Menu") << "the tutorial was played: it does not come again";
}

TEST(SavingNoticeTest, DamagedProgressIsToldInOneLine) {
    engine::HeadlessHost host; // the texts come from the string table of its run
    EXPECT_EQ(SavingNotice::RecoveryForPlayer({false, 0}), "No backup could restore it: the game starts afresh.");
    EXPECT_EQ(SavingNotice::RecoveryForPlayer({true, 0}), "Restored from its last backup.");
}

TEST(SavingNoticeTest, ReasonsAreInThePlayersWords) {
    engine::HeadlessHost host;
    const std::pair<const char*, const char*> cases[] = {
        {"database or disk is full", "The disk is full."},
        {"attempt to write a readonly database", "The save folder is read-only."},
        {"unable to open database file", "The save folder cannot be used."},
    };
    for (const auto& [store, player] : cases) EXPECT_EQ(SavingNotice::ReasonForPlayer(store), player) << store;
}

} // namespace
} // namespace game
