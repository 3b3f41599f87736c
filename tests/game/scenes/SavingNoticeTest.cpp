// The player is told once, in the active scene, that progress will not be saved this run:
// the game's real scenes from start-up on, on a store that cannot be opened.
#include "game/common/NoticePopup.h"
#include "game/common/SavingNotice.h"
#include "game/gameplay/GameManager.h"
#include "game/menu/StartRequest.h"
#include "game/progress/DataManager.h"
#include "game/scenes/GameScenes.h"

#include "engine/core/Log.h"
#include "engine/platform/HeadlessHost.h"
#include "engine/store/SqliteStore.h"
#include "support/TempDir.h"
#include "support/UiTest.h"

#include <gtest/gtest.h>

#include <fstream>

namespace game {
namespace {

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
    EXPECT_EQ(popup->title->GetText(), SavingNotice::Title);
    EXPECT_EQ(popup->meaning->GetText(), SavingNotice::Meaning);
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

TEST(SavingNoticeTest, ReasonsAreInThePlayersWords) {
    const std::pair<const char*, const char*> cases[] = {
        {"database or disk is full", "The disk is full."},
        {"attempt to write a readonly database", "The save folder is read-only."},
        {"unable to open database file", "The save folder cannot be used."},
    };
    for (const auto& [store, player] : cases) EXPECT_EQ(SavingNotice::ReasonForPlayer(store), player) << store;
}

} // namespace
} // namespace game
