// How a level ends, played through the real "Gameplay" scene and its buttons: a death held
// by the pause popup, result popups that open over the pause popup, revives, the pause button
// behind a result popup, late arrows after a win, and what the result popups tell the player.
#include "LevelFixture.h"

#include "game/common/SoundManager.h"
#include "game/common/Strings.h"
#include "game/common/Toast.h"
#include "game/gameplay/ArrowManager.h"
#include "game/gameplay/ArrowModel.h"
#include "game/gameplay/LosePopup.h"
#include "game/gameplay/PausePopup.h"
#include "game/gameplay/Road.h"
#include "game/gameplay/WinPopup.h"

#include "engine/ads/AdScreen.h"
#include "engine/core/Log.h"
#include "engine/pool/Pool.h"
#include "engine/render/BodyRenderer.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace game::test {
namespace {

bool MusicPlays() { return SoundManager::Instance().music->IsPlaying(); }
float MusicTime() { return SoundManager::Instance().MusicTime(); }

// Counts the chart's mustHit notes, the total that the result popups print after the slash. It
// reads the live ArrowManager, so a level must exist before the call.
int PlayerNotes() {
    const std::vector<NoteData>& notes = ArrowManager::Instance().noteData;
    return static_cast<int>(std::count_if(notes.begin(), notes.end(), [](const NoteData& n) { return n.mustHit; }));
}

// Dies standing still, pauses within the 3 s before the lose popup and waits for it.
void DieAndPauseUntilTheLosePopup(LevelFixture& f) {
    // Shared start of the tests about a death under pause. It returns void because the gtest
    // ASSERT macros leave the function they stand in with a plain return.
    f.StartSong();
    f.DieStandingStill();
    f.host.Step(kSecond / 2);
    ASSERT_TRUE(f.Click("PauseButton"));
    ASSERT_TRUE(f.Shown<PausePopup>());
    // Half a second of the 3 s delay is already spent, so about 2.5 s are left. The wait succeeds
    // only if that delay runs on while the pause popup is open.
    ASSERT_TRUE(f.host.StepUntil([&] { return f.Shown<LosePopup>(); }, 3 * kSecond));
    f.host.Step(kSecond / 2); // popups animate in and out
}

TEST(LevelEndingsTest, ResumingAfterADeathKeepsTheLevelLost) {
    LevelFixture f;
    engine::LogCapture log;
    f.StartSong();
    f.DieStandingStill();
    // Taken at the moment of death and compared after the long wait below, to show that resuming
    // did not move the song on.
    const float diedAt = MusicTime();
    const int diamonds = DataManager::Diamond();
    ASSERT_TRUE(f.Click("PauseButton"));
    ASSERT_TRUE(f.Click("ResumeButton"));
    EXPECT_EQ(f.TimeScale(), 1.0f);
    EXPECT_FALSE(MusicPlays()) << "the music waits for a revive";
    // Steps through the song's whole length and 3 s more. If the music went on after the resume,
    // it would reach its end in this time and the win would show in the checks below.
    f.host.StepSeconds(SoundManager::Instance().TotalMusicTime() + 3);
    EXPECT_FLOAT_EQ(MusicTime(), diedAt);
    EXPECT_TRUE(f.Shown<LosePopup>());
    EXPECT_FALSE(f.Shown<WinPopup>());
    // The capture began before the song started, so this also catches a win that was logged and
    // then covered by the lose popup.
    EXPECT_FALSE(log.Contains("win"));
    EXPECT_EQ(f.song->Score(), 0) << "a lost level never raises the best score";
    EXPECT_EQ(DataManager::Diamond(), diamonds);
}

TEST(LevelEndingsTest, TheLosePopupWaitsBehindAFullScreenAdWithTheTimeItHadLeft) {
    LevelFixture f;
    f.StartSong();
    f.DieStandingStill(); // the lose popup is due 3 s from this frame
    // One of the 3 s passes before the ad, which leaves 2 s for the popup to wait.
    f.host.Step(kSecond);
    engine::AdScreen& screen = f.host.GetEngine().Ads();
    engine::AdScreen::Presentation ad;
    // Longer than the 2 s left: a countdown that ran on behind the ad would open the popup while
    // the ad still shows.
    ad.seconds = 4;
    ASSERT_TRUE(screen.Present(std::move(ad)));
    bool openedUnderTheAd = false;
    ASSERT_TRUE(f.host.StepUntil(
        [&] {
            // Checked on each step and kept once true, so a popup that opened and closed again
            // under the ad would still fail the test.
            openedUnderTheAd = openedUnderTheAd || f.Shown<LosePopup>();
            return !screen.IsShowing();
        },
        5 * kSecond));
    EXPECT_FALSE(openedUnderTheAd);
    // Stops three frames short of the remaining 2 s. The popup must still be closed here and must
    // open within the three frames that follow, which pins the delay from both sides.
    f.host.Step(2 * kSecond - 3);
    EXPECT_FALSE(f.Shown<LosePopup>()) << "the 2 s it had left run after the ad";
    EXPECT_TRUE(f.host.StepUntil([&] { return f.Shown<LosePopup>(); }, 3));
}

TEST(LevelEndingsTest, ALosePopupReplacesThePauseAndNoThanksLeavesAtFullSpeed) {
    LevelFixture f;
    DieAndPauseUntilTheLosePopup(f);
    EXPECT_FALSE(f.Shown<PausePopup>());
    EXPECT_EQ(f.TimeScale(), 1.0f);
    ASSERT_TRUE(f.Click("NoThanksButton"));
    f.host.Step(2);
    ASSERT_EQ(f.host.GetEngine().Scenes().ActiveSceneName(), "Menu");
    EXPECT_EQ(f.TimeScale(), 1.0f);

    LevelManager::Instance().ForcePlay(f.song); // the next song opens normally
    f.host.Step(2);
    f.StartSong();
    // Playing a second level shows that neither the pause nor the death left the music stopped for
    // the next song.
    EXPECT_TRUE(MusicPlays());
}

TEST(LevelEndingsTest, AWinPopupReplacesThePauseAndBothClaimsLeaveAtFullSpeed) {
    struct Case {
        const char* button;
        int paid; // Easy: 20 diamonds, or five times that for the watched ad
    };
    // Each case builds its own fixture, so the second claim starts from a fresh level and not from
    // the menu the first one led to.
    for (const Case& c : {Case{"ClaimButton", 20}, Case{"ClaimX5Button", 100}}) {
        SCOPED_TRACE(c.button);
        LevelFixture f;
        f.StartSong();
        f.PlayToTheEnd();
        ASSERT_TRUE(f.Click("PauseButton")) << "pause during the second before the win popup";
        ASSERT_TRUE(f.host.StepUntil([&] { return f.Shown<WinPopup>(); }, 2 * kSecond));
        f.host.Step(kSecond / 2);
        EXPECT_FALSE(f.Shown<PausePopup>());
        EXPECT_EQ(f.TimeScale(), 1.0f);
        // Read right before the click, so the check below measures only what the claim pays: 20,
        // or 5 x 20 = 100.
        const int before = DataManager::Diamond();
        ASSERT_TRUE(f.Click(c.button));
        // The condition lets both buttons share one path: an ad is closed as watched if the click
        // opened one, otherwise the claim goes straight on.
        if (f.ads->IsShowing()) f.ads->Close(true);
        ASSERT_TRUE(
            f.host.StepUntil([&] { return f.host.GetEngine().Scenes().ActiveSceneName() == "Menu"; }, 3 * kSecond));
        EXPECT_EQ(f.TimeScale(), 1.0f);
        EXPECT_EQ(DataManager::Diamond(), before + c.paid);
    }
}

TEST(LevelEndingsTest, AReviveAfterAPausedDeathRunsMusicArrowsAndRoadOnOneClock) {
    LevelFixture f;
    DieAndPauseUntilTheLosePopup(f);
    ASSERT_TRUE(f.Click("ReviveButton"));
    f.ads->Close(true);
    f.host.Step(kSecond / 2);
    EXPECT_FALSE(f.Shown<LosePopup>());
    EXPECT_EQ(f.TimeScale(), 1.0f);

    GameManager& level = f.Level();
    engine::Material& road = level.road->GetComponent<engine::BodyRenderer>()->GetMaterial();
    // Starting values for the three things that must move together: the music time, the road's
    // texture offset and each arrow's z.
    const float music = MusicTime(), offset = road.MainTextureOffset().y;
    std::vector<std::pair<ArrowModel*, float>> arrows;
    std::vector<ArrowModel*> inAir;
    f.host.GetScene().FindObjectsOfType(inAir);
    for (ArrowModel* arrow : inAir) arrows.push_back({arrow, arrow->GetTransform().Position().z});
    ASSERT_FALSE(arrows.empty()) << "arrows were in the air when the hero died";
    f.host.Step(kSecond / 4);
    // A quarter second of steps must move the music by 0.25 s and the road by 0.25 times its
    // speed, so a speed of 2 would give an offset of 0.5. The music gets the wider tolerance.
    EXPECT_NEAR(MusicTime() - music, 0.25f, 0.02f);
    EXPECT_NEAR(road.MainTextureOffset().y - offset, 0.25f * level.road->speed, 1e-3f);
    for (auto [arrow, z] : arrows) {
        if (!arrow->GetGameObject().ActiveInHierarchy()) continue; // struck meanwhile
        // Arrows approach the hero with falling z, so a smaller value than the one stored means
        // the arrow is moving again.
        EXPECT_LT(arrow->GetTransform().Position().z, z) << "flies on";
    }
}

TEST(LevelEndingsTest, WithNoVideoReadyReviveAndFiveTimesSaySoAndKeepTheirPopup) {
    for (bool lost : {true, false}) {
        SCOPED_TRACE(lost ? "Revive" : "x5");
        LevelFixture f;
        f.StartSong();
        if (lost)
            f.DieStandingStill();
        else
            f.PlayToTheEnd();
        // One limit serves both endings: the lose popup comes 3 s after the death, the win popup
        // about a second after the end.
        ASSERT_TRUE(f.host.StepUntil([&] { return lost ? f.Shown<LosePopup>() : f.Shown<WinPopup>(); }, 4 * kSecond));
        f.host.Step(kSecond / 2);
        // Switched off only once the popup is open, so it is the click that meets the missing
        // video.
        f.ads->rewardedReady = false;
        const int diamonds = DataManager::Diamond();
        ASSERT_TRUE(f.Click(lost ? "ReviveButton" : "ClaimX5Button"));
        EXPECT_EQ(f.host.GetScene().FindObjectOfType<Toast>(true)->Shown(), Strings::Get("toast.noVideo"));
        EXPECT_EQ(f.ads->rewardedShows, 0);
        f.host.Step(3 * kSecond);
        EXPECT_TRUE(lost ? f.Shown<LosePopup>() : f.Shown<WinPopup>()) << "the offer stays for another try";
        EXPECT_EQ(DataManager::Diamond(), diamonds);
        // No video means no revive: the hero is still dead after a loss, and still alive after a
        // win.
        EXPECT_EQ(f.Level().character->isDead, lost);
    }
}

TEST(LevelEndingsTest, BehindAResultPopupThePauseButtonDoesNothingAndEscapeTakesThePopupsWayOut) {
    LevelFixture f;
    f.StartSong();
    f.DieStandingStill();
    ASSERT_TRUE(f.host.StepUntil([&] { return f.Shown<LosePopup>(); }, 4 * kSecond));
    // The click's result is left unchecked on purpose, since the test is about what follows: no
    // pause popup and an unchanged time scale.
    f.Click("PauseButton");
    f.host.Step(2);
    EXPECT_FALSE(f.Shown<PausePopup>());
    EXPECT_EQ(f.TimeScale(), 1.0f);
    EXPECT_TRUE(f.Shown<LosePopup>());
    // Escape closes the popup on top as its "No thanks" does (there is no pause to go to).
    f.host.GetInput().QueueKeyDown(engine::Key::Escape);
    f.host.Step(2);
    EXPECT_FALSE(f.Shown<PausePopup>());
    EXPECT_EQ(f.TimeScale(), 1.0f);
    EXPECT_TRUE(f.host.StepUntil([&] { return f.host.GetEngine().Scenes().ActiveSceneName() == "Menu"; }, 2 * kSecond));
}

TEST(LevelEndingsTest, ALateOpponentArrowChangesNothingAfterTheWin) {
    LevelFixture f;
    engine::LogCapture log;
    f.StartSong();
    f.PlayToTheEnd();
    Character& hero = *f.Level().character;
    // Cleared so that leftover invisibleTime cannot be the reason the hero survives the arrow.
    hero.invisibleTime = 0;
    f.host.Step(kSecond / 2); // the hero has walked to the middle of the road
    // An opponent arrow in the hero's lane, a quarter second from the hero's line.
    ArrowManager& arrows = ArrowManager::Instance();
    // The lane is read after the half second above, because the hero changes place in that time
    // and the arrow must come down the lane where he ends up.
    const DataArrow& lane = arrows.dataArrow[static_cast<size_t>(hero.Lane())];
    engine::GameObject& object =
        engine::GetPool().Spawn(*arrows.arrow, lane.pos->GetTransform().Position(), engine::Quaternion::Identity());
    // The win popup is due about 1 s after the end. The arrow arrives at about 0.5 + 0.25 = 0.75
    // s, after the win but before the popup.
    object.GetComponent<ArrowModel>()->Init(arrows.enemyHit.color, lane.opponentLook, lane.arrowDirection, false, 0.25f,
                                            0);
    ASSERT_TRUE(f.host.StepUntil([&] { return f.Shown<WinPopup>(); }, 2 * kSecond));
    f.host.Step(kSecond);
    EXPECT_FALSE(hero.isDead);
    // The log shows whether the level passed through the lost stage even briefly, which the final
    // state alone would not tell.
    EXPECT_FALSE(log.Contains("stage: Loser"));
    EXPECT_TRUE(f.Shown<WinPopup>());
}

TEST(LevelEndingsTest, TheWinPopupShowsScoreNotesAndBestRaisedOrNot) {
    struct Case {
        int storedBest;
        bool raised;
    };
    // A stored best of 0 is beaten by any positive score, while 100000 is out of reach, so the two
    // cases cover both texts of the best line.
    for (const Case& c : {Case{0, true}, Case{100000, false}}) {
        SCOPED_TRACE(c.storedBest);
        LevelFixture f;
        f.song->SetScore(c.storedBest);
        f.StartSong();
        f.PlayToTheEnd(); // standing still, the hero strikes the player arrows of its lane
        ASSERT_TRUE(f.host.StepUntil([&] { return f.Shown<WinPopup>(); }, 2 * kSecond));
        const int score = f.Level().currentScore;
        // A score of 0 would not raise a stored best of 0, so the first case needs at least one
        // note struck.
        ASSERT_GT(score, 0);
        ASSERT_LT(score, PlayerNotes()) << "one lane's notes of four";
        WinPopup& win = *f.host.GetScene().FindObjectOfType<WinPopup>();
        // The score fills two places because each struck note counts one point: 12 of 48 notes
        // would read "Score 12   Notes 12/48".
        EXPECT_EQ(win.summaryText->GetText(), fmt::format("Score {}   Notes {}/{}", score, score, PlayerNotes()));
        EXPECT_EQ(win.bestText->GetText(), c.raised ? fmt::format("New best! {}", score) : "Best 100000");
        // The larger value stays stored: the new score over 0, but 100000 over the new score.
        EXPECT_EQ(f.song->Score(), std::max(score, c.storedBest));
    }
}

TEST(LevelEndingsTest, TheLosePopupShowsScoreNotesAndTheStoredBest) {
    LevelFixture f;
    f.song->SetScore(42);
    f.StartSong();
    f.DieStandingStill();
    ASSERT_TRUE(f.host.StepUntil([&] { return f.Shown<LosePopup>(); }, 4 * kSecond));
    LosePopup& lose = *f.host.GetScene().FindObjectOfType<LosePopup>();
    const int score = f.Level().currentScore;
    EXPECT_EQ(lose.summaryText->GetText(), fmt::format("Score {}   Notes {}/{}", score, score, PlayerNotes()));
    EXPECT_EQ(lose.bestText->GetText(), "Best 42");
    // The share played, as the bar shows it: the hero was hit early, so a small share.
    const float played = f.Level().RatioSongPlayed();
    ASSERT_GT(played, 0.01f);
    // These bounds keep the bar check meaningful, since an empty or full bar could match without
    // following the song.
    ASSERT_LT(played, 0.5f);
    EXPECT_FLOAT_EQ(lose.player->FillAmount(), played);
    // The share is rounded to a whole percent, so 0.074 reads "7% of the song played".
    EXPECT_EQ(lose.text->GetText(), fmt::format("{}% of the song played", std::lround(played * 100)));
}

} // namespace
} // namespace game::test
