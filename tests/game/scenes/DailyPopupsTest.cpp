// The login calendar and the lucky wheel as the menu builds them, driven through their buttons
// in the headless host with a wall clock the tests set.
#include "game/scenes/DailyPopupsBuilder.h"

#include "game/ads/AdsManager.h"
#include "game/common/ClaimBadge.h"
#include "game/common/FixedWallClock.h"
#include "game/common/GlobalData.h"
#include "game/common/TimeZoneScope.h"
#include "game/common/UIManager.h"
#include "game/progress/DataManager.h"
#include "game/progress/DiamondLabel.h"
#include "game/progress/LuckyPopup.h"
#include "game/progress/SlotItem.h"
#include "game/progress/UIRewardLogin.h"
#include "game/scenes/GameScenes.h"
#include "game/scenes/UiFactory.h"
#include "support/TempDir.h"
#include "support/game/TestAds.h"

#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Service.h"
#include "engine/platform/HeadlessHost.h"
#include "engine/store/KeyValueStore.h"
#include "engine/store/SqliteStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "support/UiTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace game {
namespace {

// Frames and wall time are separate here: stepping the host runs animations and spins but leaves
// the clock where it is, so a wait of hours passes only when a test advances the clock.
constexpr int kSecond = 60; // frames

// A menu scene with the balance label, the two popups, their popup manager, the ad facade
// and one badge-carrying button per popup.
struct DailyMenu {
    // The order of these members matters, as they are built from top to bottom and destroyed in
    // reverse. The zone stands before any local time is set, and the clock service is in place
    // before the host and outlives it.
    TimeZoneScope zone{kBerlin};
    FixedWallClock clock;
    engine::ServiceScope<WallClock> clockScope{clock};
    engine::HeadlessHost host;
    // Not owned: the ad facade in the scene holds the adapter, so this pointer is good only while
    // that scene lives.
    test::TestAds* ads = nullptr;
    DailyPopups daily;
    engine::GameObject* rewardBadge = nullptr;
    engine::GameObject* wheelBadge = nullptr;

    // With a folder, progress lives in a real store file there, so a second menu is a later run.
    explicit DailyMenu(const ::test::TempDir* folder = nullptr) {
        // The store is swapped before the scene loads, so the popups and badges read their
        // progress from the file from the start.
        if (folder)
            host.GetEngine().SetStore(
                std::make_unique<engine::SqliteStore>(engine::SqliteStore::PathIn(folder->Path())));
        // Each menu starts at this same local moment, a second run on the same folder included.
        // Midnight is eight and a half hours away, which leaves room to move the clock within the
        // day.
        clock.SetLocal(DateTime::FromParts(2026, 12, 24, 15, 30));
        // The builder captures this object and runs inside LoadSceneNow, filling in the pointers
        // above. A DailyMenu must therefore stay where it was made.
        host.GetEngine().Scenes().Register("Menu", [this](engine::Scene& scene) { Build(scene); });
        host.GetEngine().Scenes().LoadSceneNow("Menu");
        host.Step();
    }

    void Build(engine::Scene& scene) {
        AdsManager& facade = scene.CreateObject("AdsManager").AddComponent<AdsManager>();
        facade.mediationSupport = true;
        auto adapter = std::make_unique<test::TestAds>();
        adapter->interstitialReady = true;
        adapter->rewardedReady = true;
        // The pointer is taken before the move below, which leaves the local adapter empty.
        ads = adapter.get();
        facade._mediation = std::move(adapter);
        UiFactory ui(scene);
        engine::GameObject& canvas = ui.Canvas();
        DiamondLabel& balance =
            ui.Label("Diamonds", canvas, {300, 800}, {300, 70}, "0", 48).GetGameObject().AddComponent<DiamondLabel>();
        balance.diamondTemplate = engine::MakePrefab("Diamond", [](engine::GameObject& root) {
            UiFactory(root.GetScene()).Picture("Icon", root, {0, 0}, {64, 64}, "Art/diamond.svg");
        });
        engine::Button& reward = ui.MakeButton("DailyButton", canvas, {-300, -700}, {300, 140}, "Daily");
        engine::Button& wheel = ui.MakeButton("WheelButton", canvas, {300, -700}, {300, 140}, "Wheel");
        daily = DailyPopupsBuilder::Build(ui, canvas);
        // Both conditions are static and look at stored progress and the clock rather than at a
        // popup, so a badge can be right while its popup is closed.
        DailyPopupsBuilder::AddBadge(ui, reward, [] { return UIRewardLogin::HasClaimableSlot(); });
        DailyPopupsBuilder::AddBadge(ui, wheel, [] { return LuckyPopup::IsFreeSpinDue(); });
        // The badge is found by the name of the child that AddBadge makes. The result is used
        // unchecked, so a renamed child would crash every test built on this menu.
        rewardBadge = &reward.GetTransform().Find("Badge")->GetGameObject();
        wheelBadge = &wheel.GetTransform().Find("Badge")->GetGameObject();
        UIManager& manager = scene.CreateObject("UIManager").AddComponent<UIManager>();
        // The popup list has to be handed over before Init. The two click handlers look the
        // manager up when they run, so they can be attached before it is ready.
        manager.popupProperties = daily.popups;
        reward.onClick.AddListener([] { UIManager::Instance().ShowPopup<UIRewardLogin>(); });
        wheel.onClick.AddListener([] { UIManager::Instance().ShowPopup<LuckyPopup>(); });
        manager.Init();
    }

    // False means the button took no click, as for a calendar day that is not claimable. True says
    // only that the click arrived: the spin button takes clicks during a wait too, so tests check
    // the effect separately.
    bool Tap(std::string_view button) {
        const bool tapped = ::test::UiTest::ClickButton(host, button);
        host.Step();
        return tapped;
    }
    // Closes the open popup and lets its hide animation finish.
    void Close() {
        // A failed assertion here leaves this helper but not the test that called it, which goes
        // on with the popup still open.
        ASSERT_TRUE(Tap("CloseButton"));
        host.Step(kSecond);
    }
    // Adds whole days of 86,400 seconds, so the local hour stays at 15:30 as long as no daylight
    // saving change lies between, as is the case on these December dates.
    void NextDay(int days = 1) { clock.AdvanceSeconds(days * 86'400); }
    // Days count from 1 as on screen, slots from 0: day 7 is element 6.
    SlotItem& Slot(int day) { return *daily.rewardLogin->lsSlotItems[static_cast<size_t>(day - 1)]; }
    bool Claimable(int day) { return Slot(day).btnClick->Interactable(); }
    bool Shaded(int day) { return Slot(day).goFade->ActiveSelf(); }
    bool LitUp(int day) { return Slot(day).picture->GetSprite() == Slot(day).spriteOn; }
};

DateTime LocalMidnight(int year, int month, int day) { return DateTime::FromParts(year, month, day); }

// Walks one claim through its whole effect: day 1 pays 20, its slot turns shaded, and the store
// holds the next slot and the date from which it may be claimed.
TEST(DailyRewardTest, FirstDayIsClaimableOnceAndPaysWithTheNextDayStored) {
    DailyMenu m;
    DataManager::SetDiamond(0);
    ASSERT_TRUE(m.Tap("DailyButton"));
    EXPECT_TRUE(m.Claimable(1));
    EXPECT_TRUE(m.LitUp(1));
    // A slot has three looks: lit when it can be claimed, shaded once claimed, and neither for a
    // day still to come.
    for (int day = 2; day <= 7; ++day) {
        SCOPED_TRACE(day);
        EXPECT_FALSE(m.Claimable(day));
        EXPECT_FALSE(m.LitUp(day));
        EXPECT_FALSE(m.Shaded(day));
    }
    EXPECT_EQ(m.Slot(3).txtDay->GetText(), "Day 3");
    EXPECT_EQ(m.Slot(7).txtCoin->GetText(), "150");

    EXPECT_FALSE(m.Tap("Day2")) << "a later day does not react";
    EXPECT_EQ(DataManager::Diamond(), 0);
    EXPECT_TRUE(m.Tap("Day1"));
    EXPECT_EQ(DataManager::Diamond(), 20);
    EXPECT_TRUE(m.Shaded(1));
    EXPECT_FALSE(m.Claimable(1));
    // The stored index counts from 0 and names the next slot, so 1 stands for day 2.
    EXPECT_EQ(DataManager::DailyRewardIndex(), 1);
    // The wait ends at the next local midnight, not 24 hours after the claim: claimed at 15:30 on
    // the 24th, the next slot opens at 00:00 on the 25th.
    EXPECT_EQ(DataManager::DailyRewardTime(), LocalMidnight(2026, 12, 25));

    m.Close();
    m.clock.AdvanceSeconds(8 * 3600); // 23:30, still the same day
    ASSERT_TRUE(m.Tap("DailyButton"));
    // Day 2 is next by index, but its date is half an hour away, so no slot at all is open.
    for (int day = 1; day <= 7; ++day) EXPECT_FALSE(m.Claimable(day)) << "day " << day;
    EXPECT_FALSE(m.Tap("Day2"));
    EXPECT_EQ(DataManager::Diamond(), 20) << "not twice on one day";
}

TEST(DailyRewardTest, NextSlotWaitsForItsDayAndThenForThePlayer) {
    DailyMenu m;
    DataManager::SetDiamond(0);
    ASSERT_TRUE(m.Tap("DailyButton"));
    ASSERT_TRUE(m.Tap("Day1"));
    m.Close();

    // The clock goes from the 24th to the 28th. Day 2 was open from the 25th, so the 25th, 26th
    // and 27th pass unused.
    m.NextDay(4); // three days missed
    ASSERT_TRUE(m.Tap("DailyButton"));
    EXPECT_TRUE(m.Shaded(1));
    EXPECT_TRUE(m.Claimable(2)) << "missed days do not reset the cycle";
    EXPECT_FALSE(m.Claimable(3));
    ASSERT_TRUE(m.Tap("Day2"));
    EXPECT_EQ(DataManager::Diamond(), 20 + 30);
    // The next date is counted from the day of the claim, the 28th, and not from the stored 25th.
    // Otherwise a late player could claim several missed days in a row.
    EXPECT_EQ(DataManager::DailyRewardTime(), LocalMidnight(2026, 12, 29));
}

TEST(DailyRewardTest, AfterTheSeventhDayTheCycleStartsAgainUnclaimed) {
    DailyMenu m;
    DataManager::SetDiamond(0);
    // Claims run from the 24th to the 30th, one a day, and the last NextDay leaves the clock on
    // the 31st, when the new cycle can begin.
    for (int day = 1; day <= 7; ++day) {
        SCOPED_TRACE(day);
        ASSERT_TRUE(m.Tap("DailyButton"));
        ASSERT_TRUE(m.Claimable(day));
        ASSERT_TRUE(m.Tap("Day" + std::to_string(day)));
        m.Close();
        m.NextDay();
    }
    EXPECT_EQ(DataManager::Diamond(), 20 + 30 + 40 + 50 + 60 + 80 + 150);
    // After slot 6 the index wraps to 0 instead of reaching 7.
    EXPECT_EQ(DataManager::DailyRewardIndex(), 0);
    ASSERT_TRUE(m.Tap("DailyButton"));
    EXPECT_TRUE(m.Claimable(1));
    // The slots are the same objects as in the last cycle, so opening the popup has to clear their
    // shade as well as set it.
    for (int day = 1; day <= 7; ++day) EXPECT_FALSE(m.Shaded(day)) << "day " << day << " keeps last cycle's shade";
}

TEST(DailyRewardTest, ClosingEitherPopupRequestsAnInterstitial) {
    for (const char* button : {"DailyButton", "WheelButton"}) {
        SCOPED_TRACE(button);
        // A new menu for each button gives a new ad adapter, so the count of shows starts from
        // zero both times.
        DailyMenu m;
        ASSERT_TRUE(m.Tap(button));
        EXPECT_EQ(m.ads->interstitialShows, 0);
        m.Close();
        EXPECT_EQ(m.ads->interstitialShows, 1);
    }
}

TEST(DailyRewardTest, BadgesShowWhatCanBeClaimed) {
    DailyMenu m;
    EXPECT_TRUE(m.rewardBadge->ActiveSelf());
    EXPECT_TRUE(m.wheelBadge->ActiveSelf());
    ASSERT_TRUE(m.Tap("DailyButton"));
    ASSERT_TRUE(m.Tap("Day1"));
    m.Close();
    // Badges ask again once a second, not at the moment of the claim, so a full second is stepped
    // before looking. The same holds after the day changes below.
    m.host.Step(kSecond);
    EXPECT_FALSE(m.rewardBadge->ActiveSelf());
    m.NextDay();
    m.host.Step(kSecond);
    EXPECT_TRUE(m.rewardBadge->ActiveSelf()) << "a new day brings the badge back";
}

// --- Lucky wheel ------------------------------------------------------------------------------

// The segment label nearest the pointer (the highest on screen).
std::string LabelAtPointer(DailyMenu& m) {
    engine::Transform& wheel = m.daily.lucky->wheel->GetTransform();
    const engine::Text* top = nullptr;
    // Lower than any label can be, so the first segment is taken whatever its position.
    float topY = -1e9f;
    for (size_t i = 0; i < m.daily.lucky->data.size(); ++i) {
        // One child named Segment0, Segment1 and so on is expected for each entry of data. The
        // labels hang on the wheel and travel with it, so the highest one shows where it stopped.
        engine::Transform* label = wheel.Find("Segment" + std::to_string(i));
        if (label->Position().y > topY) {
            topY = label->Position().y;
            top = label->GetGameObject().GetComponent<engine::Text>();
        }
    }
    return top->GetText();
}

// Steps until the running spin has paid, and one frame more for the labels; false if it runs
// past the longest spin.
bool FinishSpin(DailyMenu& m) {
    // canPlay is false while a spin runs and turns true when it ends. With no spin running this
    // succeeds at once, which callers use when no spin was expected. The two extra frames are
    // slack over the longest spin.
    const bool paid = m.host.StepUntil([&] { return m.daily.lucky->canPlay; },
                                       static_cast<int>(LuckyPopup::kMaxSpinSeconds * kSecond) + 2);
    m.host.Step();
    return paid;
}

TEST(LuckyWheelTest, FreeSpinStopsOnTheSegmentItPaysThenWaitsTwoHours) {
    DailyMenu m;
    ASSERT_TRUE(m.Tap("WheelButton"));
    LuckyPopup& wheel = *m.daily.lucky;
    EXPECT_EQ(wheel.freeLabel->GetText(), "Free");
    // Three rounds, since a single spin could land on the right label by chance. Each round ends
    // with the clock exactly at the next free spin, ready for the next one.
    for (uint32_t spin = 0; spin < 3; ++spin) {
        SCOPED_TRACE(spin);
        const int32_t before = DataManager::Diamond();
        ASSERT_TRUE(m.Tap("SpinButton"));
        ASSERT_FALSE(wheel.canPlay) << "the spin runs";
        // A second press during the spin is taken by the button but must neither start another
        // spin nor add a prize.
        ASSERT_TRUE(m.Tap("SpinButton"));
        m.host.Step(kSecond);
        EXPECT_EQ(DataManager::Diamond(), before) << "nothing is paid while the wheel turns";
        ASSERT_TRUE(FinishSpin(m));
        const int32_t paid = DataManager::Diamond() - before;
        EXPECT_TRUE(std::ranges::find(DailyPopupsBuilder::kWheelCoins, paid) !=
                    std::end(DailyPopupsBuilder::kWheelCoins));
        EXPECT_EQ(LabelAtPointer(m), std::to_string(paid)) << "the paid segment stands at the pointer";

        // The countdown is hours, minutes and seconds without leading zeros. It still shows the
        // full two hours because the spin used up frames but no wall time.
        EXPECT_EQ(wheel.freeLabel->GetText(), "2:0:0");
        m.clock.AdvanceSeconds(1);
        m.host.Step();
        EXPECT_EQ(wheel.freeLabel->GetText(), "1:59:59");
        // This is 6,950 seconds, 6,951 with the one before. Of the 7,200 to wait, 249 are left,
        // which is 4 minutes and 9 seconds.
        m.clock.AdvanceSeconds(3600 + 55 * 60 + 50);
        m.host.Step();
        EXPECT_EQ(wheel.freeLabel->GetText(), "0:4:9");
        ASSERT_TRUE(m.Tap("SpinButton"));
        EXPECT_TRUE(wheel.canPlay) << "no free spin before two hours";
        // The last 249 seconds bring the clock exactly to the stored time, so a spin is due at
        // that moment and not just after it.
        m.clock.AdvanceSeconds(4 * 60 + 9);
        m.host.Step();
        EXPECT_EQ(wheel.freeLabel->GetText(), "Free");
    }
}

TEST(LuckyWheelTest, TheNextFreeSpinIsKeptAcrossRuns) {
    ::test::TempDir folder;
    {
        // The inner block ends the first run: its menu and store are gone before the second one
        // opens the same file.
        DailyMenu m(&folder);
        ASSERT_TRUE(m.Tap("WheelButton"));
        ASSERT_TRUE(m.Tap("SpinButton"));
        ASSERT_TRUE(FinishSpin(m));
    }
    DailyMenu later(&folder); // the clock starts at the same moment again
    // The first run stored 17:30 as the next free spin. At 16:30 an hour is left, so the badge is
    // off and the spin button has no effect.
    later.clock.AdvanceSeconds(3600);
    ASSERT_TRUE(later.Tap("WheelButton"));
    later.host.Step();
    EXPECT_FALSE(later.wheelBadge->ActiveSelf());
    EXPECT_NE(later.daily.lucky->freeLabel->GetText(), "Free");
    const int32_t before = DataManager::Diamond();
    ASSERT_TRUE(later.Tap("SpinButton"));
    EXPECT_TRUE(later.daily.lucky->canPlay);
    EXPECT_EQ(DataManager::Diamond(), before);
}

TEST(LuckyWheelTest, AnAdSpinIsPaidOnlyForAWatchedVideoAndLeavesTheFreeSpinAlone) {
    enum class Viewing { Watched, ClosedEarly, NotReady };
    for (Viewing viewing : {Viewing::Watched, Viewing::ClosedEarly, Viewing::NotReady}) {
        SCOPED_TRACE(static_cast<int>(viewing));
        DailyMenu m;
        ASSERT_TRUE(m.Tap("WheelButton"));
        // Using up the free spin first gives a stored time to compare with later, and means that
        // any further spin can come only from the ad.
        ASSERT_TRUE(m.Tap("SpinButton")); // the free spin: the next one is two hours away
        ASSERT_TRUE(FinishSpin(m));
        const DateTime nextFree = DataManager::WheelTime();
        const int32_t before = DataManager::Diamond();

        m.ads->rewardedReady = viewing != Viewing::NotReady;
        ASSERT_TRUE(m.Tap("AdSpinButton"));
        // The argument says whether the video was watched to its end. When none was ready, nothing
        // is on screen to close.
        if (viewing != Viewing::NotReady) m.ads->Close(viewing == Viewing::Watched);
        m.host.Step();
        EXPECT_EQ(m.daily.lucky->canPlay, viewing != Viewing::Watched);
        // Only the watched video started a spin. In the other two cases the wheel is at rest and
        // this returns at once.
        ASSERT_TRUE(FinishSpin(m));
        EXPECT_EQ(DataManager::Diamond() > before, viewing == Viewing::Watched);
        EXPECT_EQ(DataManager::WheelTime(), nextFree);
        EXPECT_NE(m.daily.lucky->freeLabel->GetText(), "Free");
    }
}

} // namespace
} // namespace game

namespace game {
namespace {

// Unlike the tests above, this one runs the menu scene the game itself registers, so it covers the
// wiring of the real buttons to the two popups.
TEST(DailyRewardTest, TheMainMenuButtonsOpenTheCalendarAndTheWheel) {
    FixedWallClock clock;
    engine::ServiceScope<WallClock> clockScope{clock};
    engine::HeadlessHost host;
    // All of this state is set after the host exists, as it goes to the host's store, and before
    // the scene loads, so that nothing else covers the menu's buttons.
    DataManager::SetTutorial(true);
    DataManager::SetDiamond(0);
    engine::Store().SetString("rainbowTime", std::to_string(clock.UnixSeconds())); // no rainbow offer now
    GlobalData::Instance().SetIsInit(true); // back from a level: the main menu opens at once
    GameScenes::Register(host.GetEngine());
    host.GetEngine().Scenes().LoadSceneNow("Menu");
    host.Step(kSecond);
    auto tap = [&](std::string_view button) {
        const bool tapped = ::test::UiTest::ClickButton(host, button);
        host.Step(kSecond / 2);
        return tapped;
    };
    ASSERT_TRUE(tap("DailyRewardButton"));
    ASSERT_TRUE(tap("Day1"));
    EXPECT_EQ(DataManager::Diamond(), DailyPopupsBuilder::kDayCoins[0]);
    ASSERT_TRUE(tap("CloseButton"));
    ASSERT_TRUE(tap("LuckyWheelButton"));
    ASSERT_TRUE(tap("SpinButton"));
    // The cast drops any part of a second before the multiplication. The half second already
    // stepped by the tap makes up for it.
    host.Step(static_cast<int>(LuckyPopup::kMaxSpinSeconds) * kSecond);
    EXPECT_GT(DataManager::Diamond(), DailyPopupsBuilder::kDayCoins[0]) << "the spin paid";
    ASSERT_TRUE(tap("CloseButton"));
    host.Step(kSecond);
    // The search has to include inactive objects, because a closed popup stays in the scene
    // switched off.
    EXPECT_FALSE(host.GetScene().FindObjectOfType<UIRewardLogin>(true)->GetGameObject().ActiveSelf());
    EXPECT_FALSE(host.GetScene().FindObjectOfType<LuckyPopup>(true)->GetGameObject().ActiveSelf());
}

} // namespace
} // namespace game

namespace game {
namespace {

// A wall clock that moves on a little every time it is read, as the system clock does.
class TickingWallClock final : public WallClock {
public:
    // Each read is a millisecond later than the one before, so no two reads agree. The count
    // changes inside a const method, hence the mutable field.
    int64_t UtcTicks() const override { return ticks_ += DateTime::TicksPerSecond / 1000; }

private:
    mutable int64_t ticks_ = DateTime::UnixEpochTicks + 20'000 * DateTime::TicksPerDay;
};

// If a missing time defaulted to the present, read a moment after the time it is compared with,
// the spin would seem to lie in the future. A fixed clock hides that, as both reads are equal.
TEST(LuckyWheelTest, AFreshInstallHasItsFreeSpinDueOnAClockThatMoves) {
    TickingWallClock clock;
    engine::ServiceScope<WallClock> scope(clock);
    engine::HeadlessHost host;
    EXPECT_TRUE(LuckyPopup::IsFreeSpinDue()) << "nothing stored: the spin is due now, whenever now is read";
    EXPECT_TRUE(UIRewardLogin::HasClaimableSlot());
}

// A clock set forward for a spin or a claim, then back to the real date: what was stored is
// further ahead than the wheel (2 h) or the calendar (the next midnight) ever waits, so it is
// due now, and logged once; a time within the longest wait is kept.
TEST(DailyPopupsClockTest, ATimeSetAheadByAClockChangeIsDueNowAndLogged) {
    ::test::TempDir folder;
    {
        DailyMenu ahead(&folder);
        // The clock is moved once the menu stands, so the spin stores 12:00 on 1 January 2030 and
        // the claim stores midnight of the 2nd.
        ahead.clock.SetLocal(DateTime::FromParts(2030, 1, 1, 10, 0));
        ASSERT_TRUE(ahead.Tap("WheelButton"));
        ASSERT_TRUE(ahead.Tap("SpinButton"));
        ASSERT_TRUE(FinishSpin(ahead));
        ahead.Close();
        ASSERT_TRUE(ahead.Tap("DailyButton"));
        ASSERT_TRUE(ahead.Tap("Day1"));
        ahead.host.Step(3 * kSecond);
    }
    // Capturing starts before the menu is built, since its badges may already read the stored
    // times then, and each warning is given once.
    engine::LogCapture log;
    DailyMenu today(&folder); // 2026-12-24 15:30 again
    const int32_t before = DataManager::Diamond();
    ASSERT_TRUE(today.Tap("WheelButton"));
    today.host.Step();
    EXPECT_EQ(today.daily.lucky->freeLabel->GetText(), "Free");
    // The text stops after the minutes, so the check does not depend on how seconds are written.
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "progress: WheelTimeKey holds 2030-01-01T12:00:"));
    ASSERT_TRUE(today.Tap("SpinButton"));
    ASSERT_TRUE(FinishSpin(today));
    EXPECT_GT(DataManager::Diamond(), before);
    // Two hours ahead is just within the longest wait, so the new time must not be mistaken for
    // another clock change.
    EXPECT_EQ(DataManager::WheelTime(), today.clock.Now().AddSeconds(2 * 3600)) << "the new wait is kept";
    today.Close();
    ASSERT_TRUE(today.Tap("DailyButton"));
    // Only the date is set aside. The index from the claim in 2030 still counts, so day 2 follows
    // and not day 1.
    EXPECT_TRUE(today.Claimable(2));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "progress: DailyRewardTimeKey holds 2030-01-02T00:00:"));
    // Counts every captured line, not just warnings, so anything logged during the next five
    // seconds fails the test.
    const size_t warnings = log.Lines().size();
    today.host.Step(5 * kSecond); // the badges ask every second
    EXPECT_EQ(log.Lines().size(), warnings) << "told once";
}

TEST(DailyPopupsClockTest, TheWheelsWaitReadBeforeTheClockWentBackIsDueNow) {
    DailyMenu m;
    ASSERT_TRUE(m.Tap("WheelButton"));
    ASSERT_TRUE(m.Tap("SpinButton"));
    ASSERT_TRUE(FinishSpin(m));
    EXPECT_EQ(m.daily.lucky->freeLabel->GetText(), "2:0:0");
    // The popup stays open with its wait already read. The next spin is now three days and two
    // hours away, more than the wheel ever waits, so the check has to be made on the running
    // countdown too and not just on loading.
    m.clock.AdvanceSeconds(-3 * 86'400);
    m.host.Step();
    EXPECT_EQ(m.daily.lucky->freeLabel->GetText(), "Free");
}

TEST(DailyRewardTest, AStoredDayOutsideTheCycleIsTakenModuloSeven) {
    struct Case {
        int32_t stored;
        int day; // the day claimable
    };
    // 99 leaves 1, which is day 2. -5 counts up to 2, which is day 3, whereas the plain C++
    // remainder would be negative and no valid slot. 7 leaves 0, which is day 1.
    for (const Case& c : {Case{99, 2}, Case{-5, 3}, Case{7, 1}}) {
        SCOPED_TRACE(c.stored);
        DailyMenu m;
        engine::Store().SetInt(DataManager::DailyRewardKey, c.stored);
        DataManager::SetDiamond(0);
        ASSERT_TRUE(m.Tap("DailyButton"));
        for (int day = 1; day <= SlotItem::kDays; ++day) EXPECT_EQ(m.Claimable(day), day == c.day) << day;
        ASSERT_TRUE(m.Tap("Day" + std::to_string(c.day)));
        EXPECT_GT(DataManager::Diamond(), 0);
        // The claim writes back an index within the cycle: 99 becomes 2, not 100.
        EXPECT_EQ(engine::Store().GetInt(DataManager::DailyRewardKey), c.day % SlotItem::kDays);
    }
}

// The wall clock at the end of what a date-time holds: a claim on 9999-12-31 never aborts and
// never pays twice. Behind UTC tomorrow has no stored form, so the claim is refused; ahead of
// UTC it saturates at 23:59:59.9999999 and nothing more is claimable that day.
TEST(DailyRewardTest, ClaimingOnTheLastDayOfYear9999NeverAbortsNorPaysTwice) {
    struct Case {
        const char* zone;
        bool paid;
    };
    // New York is behind UTC, so its midnight after 31 December falls in year 10000 UTC. Tokyo is
    // nine hours ahead, so its whole last day still fits.
    for (const Case& c : {Case{kNewYork, false}, Case{kTokyo, true}}) {
        SCOPED_TRACE(c.zone);
        DailyMenu m;
        // Replaces the menu's Berlin zone until the end of this round. It must come before
        // SetLocal, which turns local noon into UTC by the zone in force.
        TimeZoneScope zone(c.zone);
        m.clock.SetLocal(DateTime::FromParts(9999, 12, 31, 12, 0));
        DataManager::SetDiamond(0);
        for (int attempt = 0; attempt < 2; ++attempt) {
            ASSERT_TRUE(m.Tap("DailyButton"));
            // The results of both taps are ignored, because which slot reacts depends on the zone
            // and the attempt. The balance at the end decides: one day's coins in Tokyo, none in
            // New York.
            m.Tap("Day1");
            m.Tap("Day2");
            m.host.Step(3 * kSecond);
            m.Close();
        }
        EXPECT_EQ(DataManager::Diamond(), c.paid ? m.daily.rewardLogin->configsDailyLogin[0].coin : 0);
    }
}

TEST(LuckyWheelTest, AClockRunningPastYear9999StandsAtItsEnd) {
    DailyMenu m;
    TimeZoneScope zone(kUtc);
    // One minute before the last moment a date can hold, so the usual wait of two hours would
    // reach beyond it.
    m.clock.SetUtcTicks(DateTime::MaxTicks - 60 * DateTime::TicksPerSecond);
    ASSERT_TRUE(m.Tap("WheelButton"));
    ASSERT_TRUE(m.Tap("SpinButton"));
    ASSERT_TRUE(FinishSpin(m));
    m.clock.AdvanceSeconds(3 * 86'400);
    m.host.Step(2 * kSecond);
    // Three days further on the clock stands at the last tick instead of overflowing. The stored
    // wait cannot lie later than that, so the spin is due.
    EXPECT_EQ(m.clock.Now(), DateTime(DateTime::MaxTicks));
    EXPECT_EQ(m.daily.lucky->freeLabel->GetText(), "Free");
    const int32_t before = DataManager::Diamond();
    // Time no longer moves here, so two presses follow each other at the same instant. The balance
    // must grow and the wheel must come to rest; how many of the two pay is left open.
    ASSERT_TRUE(m.Tap("SpinButton"));
    ASSERT_TRUE(FinishSpin(m));
    ASSERT_TRUE(m.Tap("SpinButton"));
    ASSERT_TRUE(FinishSpin(m));
    EXPECT_GT(DataManager::Diamond(), before);
    EXPECT_TRUE(m.daily.lucky->canPlay);
}

} // namespace
} // namespace game
