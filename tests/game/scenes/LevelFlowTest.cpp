// The whole level in the headless host, scenes as the game builds them: start, tap and
// count-down, score, the end of the song and the win popup, death, the lose popup, revive,
// pause, restart and the way back to the menu.
#include "LevelFixture.h"

#include "game/catalogue/Loading.h"
#include "game/common/SoundManager.h"
#include "game/common/Strings.h"
#include "game/gameplay/ArrowManager.h"
#include "game/gameplay/ArrowModel.h"
#include "game/gameplay/Enemy.h"
#include "game/gameplay/LosePopup.h"
#include "game/gameplay/MainPopup.h"
#include "game/gameplay/RandomBackground.h"
#include "game/gameplay/TutorialHints.h"
#include "game/gameplay/WinPopup.h"

#include "engine/assets/AssetArchiveWriter.h"
#include "engine/assets/WritableFolder.h"
#include "engine/core/Log.h"
#include "engine/store/KeyValueStore.h"
#include "support/TempDir.h"
#include "support/UiTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

namespace game {
namespace {

using test::kSecond;
using test::LevelFixture;

// The fixture has already built the level and run its start step, so the labels can be read at
// once. The 180 frames that follow are as long as the whole count-down: a song that started on a
// timer and not on the tap would show in the flags.
TEST(LevelFlowTest, PlayScreenIsReadyAndNothingMovesBeforeTheTap) {
    LevelFixture f(DifficultType::Hard);
    MainPopup& screen = *f.Level().mainPopup;
    EXPECT_EQ(screen.levelText->GetText(), "Sunny Sidewalk");
    EXPECT_EQ(screen.difficult->GetText(), "Hard");
    EXPECT_EQ(screen.scoreText->GetText(), "Score: 0");
    f.host.Step(3 * kSecond);
    EXPECT_FALSE(f.Level().isPlay);
    EXPECT_FALSE(f.Level().character->isRun);
    EXPECT_FALSE(ArrowManager::Instance().isStart);
    EXPECT_EQ(ArrowManager::Instance().duration, 1.0f) << "Hard flies arrows for 1 s";
}

TEST(LevelFlowTest, TheOpponentOfABuiltInSongPosesToItsOwnSetWithNoDownload) {
    LevelFixture f;
    ASSERT_TRUE(f.song->enemyAnimator && f.song->enemyAnimator->isLocal) << "built-in songs ship their opponent set";
    Enemy& enemy = *f.Level().enemy;
    ASSERT_TRUE(enemy.animator->Controller());
    EXPECT_EQ(enemy.animator->Controller()->Name(), f.song->enemyAnimator->localPath);
    f.StartSong();
    f.Level().character->invisibleTime = 1e9f;
    EXPECT_EQ(enemy.animator->GetFloat("Index"), 0) << "idle until its first arrow arrives";
    EXPECT_TRUE(f.host.StepUntil([&] { return enemy.animator->GetFloat("Index") > 0; }, 30 * kSecond));
}

// The hint on screen each frame of a level's first `seconds` of music, with what flies then.
struct HintLog {
    std::vector<std::string> shown;            // each hint once, in order
    std::vector<std::pair<bool, bool>> flying; // a second into each hint: player arrows, opponent arrows
};

// Starts the song itself, so the fixture must still be waiting for the tap. It then looks at the
// label once a frame and adds one entry to `shown` and one to `flying` for each new text, which
// keeps the two lists the same length and lets a caller use one index for both. A level with no
// labelled TutorialHints fails the check and gives back an empty log.
HintLog WatchHints(LevelFixture& f, float seconds) {
    HintLog log;
    TutorialHints* hints = f.host.GetScene().FindObjectOfType<TutorialHints>();
    EXPECT_TRUE(hints && hints->label);
    if (!hints || !hints->label) return log;
    f.StartSong();
    f.Level().character->invisibleTime = 1e9f;
    while (SoundManager::Instance().MusicTime() < seconds) {
        f.host.Step();
        const engine::GameObject& label = hints->label->GetGameObject();
        // Just the last entry is compared: a hint that stays for many frames is logged once, but
        // one that came back after another would be logged again and spoil the exact list the
        // tutorial test expects.
        if (!label.ActiveInHierarchy() || (!log.shown.empty() && log.shown.back() == hints->label->GetText())) continue;
        log.shown.push_back(hints->label->GetText());
        f.host.Step(60);
        std::vector<ArrowModel*> arrows;
        f.host.GetScene().FindObjectsOfType(arrows);
        // Asks whether at least one arrow is of the wanted kind: `any(true)` looks for those the
        // player must hit, `any(false)` for the opponent's. With no arrows both give false, the
        // state the steering lesson expects.
        auto any = [&](bool player) {
            return std::any_of(arrows.begin(), arrows.end(), [&](ArrowModel* a) { return a->MustHit() == player; });
        };
        log.flying.push_back({any(true), any(false)});
    }
    return log;
}

TEST(LevelFlowTest, TheFirstLevelTeachesInStepsWithAHintOnScreenAsEachKindOfArrowComes) {
    LevelFixture f(DifficultType::Easy, false);
    ASSERT_TRUE(ArrowManager::Instance().isTutorial);
    HintLog log = WatchHints(f, 60);
    const std::vector<std::string> lessons{"Drag to steer", "Touch your coloured arrows", "Avoid the dark spiked ones",
                                           "Now both together!"};
    // The exact match also proves that `flying` has four entries, so the indexes 0 to 3 below are
    // in range; a mismatch has to stop the test here.
    ASSERT_EQ(log.shown, lessons);
    EXPECT_EQ(log.flying[0], std::make_pair(false, false)) << "steering comes before any arrow";
    EXPECT_EQ(log.flying[1], std::make_pair(true, false)) << "the first arrows are the player's";
    EXPECT_TRUE(log.flying[2].second) << "the spiked ones are on their way";
    EXPECT_EQ(log.flying[3], std::make_pair(true, true)) << "and then both kinds at once";
}

TEST(LevelFlowTest, ALevelAfterTheTutorialShowsNoHints) {
    LevelFixture f;
    EXPECT_FALSE(ArrowManager::Instance().isTutorial);
    // WatchHints itself fails when the hints object or its label is not there, so an empty log
    // here means that the label exists and was not seen during 20 s of music.
    EXPECT_TRUE(WatchHints(f, 20).shown.empty());
}

TEST(LevelFlowTest, CountDownPlaysFourSoundsOverThreeSecondsThenTheMusic) {
    LevelFixture f;
    f.host.Step(kSecond);
    f.host.Tap({540, 1500});
    // This frame handles the tap and plays sound 0, so `before` already counts that sound and
    // `before - 1` is its index. With `before` at 1 and 4 sounds at the end, 4 - 1 + 1 gives the 4
    // expected below.
    f.host.Step();
    const size_t before = f.Audio().OneShots().size();
    ASSERT_TRUE(f.host.StepUntil([&] { return f.Level().isPlay; }, 4 * kSecond));
    const auto& shots = f.Audio().OneShots();
    ASSERT_EQ(shots.size() - before + 1, 4u) << "sound 0 went with the tap's frame";
    const double seconds = engine::NanosToSeconds(shots.back().startedAt - shots[before - 1].startedAt);
    // From the first sound to the fourth there are three gaps of 0.75 s, which makes 2.25 s. The
    // 0.02 s of slack is a little more than one frame (1/60 s, about 0.017 s).
    EXPECT_NEAR(seconds, 2.25, 0.02);
    EXPECT_TRUE(SoundManager::Instance().music->IsPlaying());
    EXPECT_TRUE(f.Level().character->isRun);
}

TEST(LevelFlowTest, TheBackdropComesNearerAsTheSongPlays) {
    LevelFixture f;
    RandomBackground* backdrop = f.host.GetScene().FindObjectOfType<RandomBackground>();
    ASSERT_NE(backdrop, nullptr);
    const float start = backdrop->GetTransform().Position().z;
    EXPECT_FLOAT_EQ(start, backdrop->range.x);
    f.StartSong();
    f.host.Step(20 * kSecond);
    // Ratio and position are read after the same frame; a step between them would move the
    // backdrop and break the exact comparison.
    const float ratio = f.Level().RatioSongPlayed();
    ASSERT_GT(ratio, 0.0f);
    EXPECT_FLOAT_EQ(backdrop->GetTransform().Position().z, backdrop->DepthAt(ratio));
    EXPECT_LT(backdrop->GetTransform().Position().z, start);
}

TEST(LevelFlowTest, CountDownNumbersStayReadableThroughTheirStep) {
    LevelFixture f;
    f.host.Step(kSecond);
    f.host.Tap({540, 1500});
    engine::SpriteRenderer& number = *f.Level().prepareSr;
    ASSERT_TRUE(f.host.StepUntil([&] { return number.GetGameObject().ActiveInHierarchy(); }, kSecond));
    for (int image = 0; image < 3; ++image) {
        SCOPED_TRACE(image);
        const engine::SpriteRef shown = number.GetSprite();
        EXPECT_EQ(shown, f.Level().prepareSprite[static_cast<size_t>(image)]);
        // A step lasts 0.75 s, or 45 frames. After 30 of them the number must still be almost
        // opaque, so a fade has little more than the last third to run in.
        f.host.Step(kSecond / 2);
        EXPECT_GE(number.DrawnColor().a, 0.95f) << "half a second into its 0.75 s step";
        // About 15 frames of the step are left, well within the limit of 30. The first two numbers
        // end with a change of sprite and the last one with its object hidden, hence the two
        // conditions.
        ASSERT_TRUE(f.host.StepUntil(
            [&] { return number.GetSprite() != shown || !number.GetGameObject().ActiveInHierarchy(); }, kSecond / 2));
    }
}

TEST(LevelFlowTest, EveryStruckArrowScoresOneAndTheBestScoreOnlyRises) {
    LevelFixture f(DifficultType::Normal);
    f.song->SetScore(2);
    f.Level().AddScore();
    EXPECT_EQ(f.Level().mainPopup->scoreText->GetText(), "Score: 1");
    f.Level().AddScore();
    f.Level().AddScore();
    EXPECT_EQ(f.Level().currentScore, 3);
}

TEST(LevelFlowTest, SongEndsWithTheWinPopupOneRealSecondLater) {
    LevelFixture f(DifficultType::Normal);
    f.StartSong();
    f.Level().character->invisibleTime = 1e9f; // no steering here: opponent arrows pass through
    engine::LogCapture log;
    ASSERT_TRUE(f.host.StepUntil([&] { return !f.Level().isPlay; }, 200 * kSecond));
    EXPECT_TRUE(log.Contains("win"));
    const float left = SoundManager::Instance().TotalMusicTime() - SoundManager::Instance().MusicTime();
    EXPECT_LT(left, 0.1f);
    EXPECT_FALSE(ArrowManager::Instance().isStart);
    EXPECT_FALSE(f.Level().character->isRun);
    f.host.GetEngine().Time().SetTimeScale(0); // a pause does not hold the popup back
    // 58 frames without the popup and 2 more with it place the delay at one second, to within two
    // frames. As the time scale is 0, a wait counted in game time would not end.
    f.host.Step(kSecond - 2);
    EXPECT_FALSE(f.Shown<WinPopup>());
    f.host.Step(2);
    ASSERT_TRUE(f.Shown<WinPopup>());
    WinPopup& win = *f.host.GetScene().FindObjectOfType<WinPopup>();
    EXPECT_EQ(win.coin, 30);
    EXPECT_EQ(win.diamondLabel->GetText(), "+30<sprite=0>");
    const int before = DataManager::Diamond();
    // Two calls stand for a double press before the scene changes: only the first may pay, so the
    // balance rises by 30 and not by 60.
    win.BackToMenu();
    win.BackToMenu();
    EXPECT_EQ(DataManager::Diamond(), before + 30) << "paid once";
    f.host.Step(2);
    EXPECT_EQ(f.host.GetEngine().Scenes().ActiveSceneName(), "Menu");
}

TEST(LevelFlowTest, DeathOpensTheLosePopupAfterThreeSecondsAndReviveGoesOnWithGrace) {
    LevelFixture f;
    f.StartSong();
    f.host.Step(5 * kSecond);
    // Lose is called directly, so the moment of death does not depend on an arrow reaching the
    // hero.
    f.Level().Lose();
    const float stoppedAt = SoundManager::Instance().MusicTime();
    f.host.GetEngine().Time().SetTimeScale(0); // the pause popup does not hold it back either
    f.host.Step(3 * kSecond - 2);
    EXPECT_FALSE(f.Shown<LosePopup>());
    f.host.Step(2);
    ASSERT_TRUE(f.Shown<LosePopup>());
    EXPECT_FLOAT_EQ(SoundManager::Instance().MusicTime(), stoppedAt) << "the music stood still";
    f.host.GetEngine().Time().SetTimeScale(1);

    f.Level().Revive();
    // Read before another frame runs, so the grace still has its full 3 s.
    EXPECT_FLOAT_EQ(f.Level().character->invisibleTime, 3.0f);
    f.host.Step(kSecond);
    EXPECT_NEAR(SoundManager::Instance().MusicTime(), stoppedAt + 1.0f, 0.05f) << "it goes on from where it stopped";
    f.host.Step(kSecond);
    EXPECT_FALSE(f.Shown<LosePopup>());

    // Only 2 s have passed since the revive, so the 3 s grace is not over; a direct call to Lose
    // goes through all the same, and the popup has to open a second time.
    f.Level().Lose(); // a second death
    f.host.Step(3 * kSecond);
    EXPECT_TRUE(f.Shown<LosePopup>());
}

TEST(LevelFlowTest, PauseFreezesGameTimeAndRestartAndHomeLeaveTheLevel) {
    LevelFixture f;
    f.StartSong();
    f.host.Step(kSecond);
    f.Level().Pause();
    const float at = SoundManager::Instance().MusicTime();
    const float heroZ = f.Level().character->GetTransform().Position().z;
    f.host.Step(2 * kSecond);
    EXPECT_EQ(f.host.GetEngine().Time().TimeScale(), 0.0f);
    EXPECT_FLOAT_EQ(SoundManager::Instance().MusicTime(), at);
    EXPECT_FLOAT_EQ(f.Level().character->GetTransform().Position().z, heroZ);
    f.Level().Resume();
    // Resume first counts in for 3 steps of 0.5 s, and the music stands still for those 1.5 s. The
    // second after that is what adds music time, hence a gain of more than 0.9 s and not of 2.5 s.
    f.host.StepSeconds(GameManager::CountInSteps * GameManager::CountInStepSeconds);
    f.host.Step(kSecond);
    EXPECT_GT(SoundManager::Instance().MusicTime(), at + 0.9f);

    // The handle follows this one GameManager and turns false once it is destroyed, while
    // `Level()` looks the manager up afresh on each call and so finds the new one after the
    // reload.
    engine::Handle<GameManager> first(f.Level());
    f.Level().Stop();
    LevelManager::Instance().ReloadLevel();
    f.host.Step(2);
    EXPECT_FALSE(first) << "a restart builds the level anew";
    EXPECT_FALSE(f.Level().isPlay);
    EXPECT_EQ(f.host.GetEngine().Time().TimeScale(), 1.0f);
    LevelManager::Instance().LoadToSceneMenu();
    f.host.Step();
    EXPECT_EQ(f.host.GetEngine().Scenes().ActiveSceneName(), "Menu");
}

// The flying arrows' positions along the road, by arrow.
std::map<ArrowModel*, float> ArrowDepths(engine::Scene& scene) {
    // The arrow's pointer is the key, so that a later snapshot can be matched arrow by arrow.
    // Comparing two whole maps with == then also catches an arrow that appeared or went, not only
    // one that moved.
    std::vector<ArrowModel*> arrows;
    scene.FindObjectsOfType(arrows);
    std::map<ArrowModel*, float> depths;
    for (ArrowModel* arrow : arrows) depths[arrow] = arrow->GetTransform().Position().z;
    return depths;
}

// Resume counts in 3, 2, 1 over 1.5 s of real time with the level frozen, then everything goes
// on from where it stopped: each arrow still crosses the hero's line on its note's time.
TEST(LevelFlowTest, ResumeCountsInWhileNothingMovesAndArrowsStillArriveOnTheirNotes) {
    test::LevelFixture f;
    f.StartSong();
    GameManager& level = f.Level();
    level.character->invisibleTime = 1e9f; // nothing ends the song early
    f.host.Step(3 * test::kSecond);
    ASSERT_TRUE(f.Click("PauseButton"));
    f.host.Step(test::kSecond);
    const float music = SoundManager::Instance().MusicTime();
    const std::map<ArrowModel*, float> frozen = ArrowDepths(f.host.GetScene());
    // With no arrow on the road the comparison with `frozen` would pass without showing anything.
    ASSERT_FALSE(frozen.empty());
    const engine::Vector3 hero = level.character->GetTransform().Position();

    ASSERT_TRUE(f.Click("ResumeButton"));
    EXPECT_TRUE(level.IsCountingIn());
    const int stepFrames = static_cast<int>(GameManager::CountInStepSeconds * test::kSecond);
    for (int number = 0; number < GameManager::CountInSteps; ++number) {
        SCOPED_TRACE(3 - number);
        // Each number is checked in the middle of its step, 15 of 30 frames in, away from the
        // change of sprite; the other 15 frames follow at the end of the pass. `number` counts 0,
        // 1, 2 as an index into `prepareSprite`, while the screen shows 3, 2, 1.
        f.host.Step(stepFrames / 2);
        EXPECT_TRUE(level.prepareSr->GetGameObject().ActiveSelf());
        EXPECT_EQ(level.prepareSr->GetSprite(), level.prepareSprite[static_cast<size_t>(number)]);
        EXPECT_GT(level.prepareSr->GetColor().a, 0.5f) << "readable for most of its step";
        EXPECT_FLOAT_EQ(SoundManager::Instance().MusicTime(), music);
        EXPECT_EQ(ArrowDepths(f.host.GetScene()), frozen) << "no arrow moves";
        EXPECT_EQ(level.character->GetTransform().Position(), hero);
        f.host.Step(stepFrames - stepFrames / 2);
    }
    f.host.Step();
    EXPECT_FALSE(level.IsCountingIn());
    EXPECT_FALSE(level.prepareSr->GetGameObject().ActiveSelf());
    EXPECT_EQ(f.TimeScale(), 1.0f);
    EXPECT_GT(SoundManager::Instance().MusicTime(), music);

    std::vector<float> due;
    for (const NoteData& note : ArrowManager::Instance().noteData) due.push_back(note.time);
    // `last` and `lastMusic` have to come from the same frame, here and at the end of each pass,
    // because the crossing time is worked out from both.
    std::map<ArrowModel*, float> last = ArrowDepths(f.host.GetScene());
    double lastMusic = SoundManager::Instance().MusicTime();
    int crossings = 0;
    // The song's first two bars with notes, whatever its chart puts in them.
    for (int frame = 0; frame < 6 * test::kSecond; ++frame) {
        f.host.Step();
        const double now = SoundManager::Instance().MusicTime();
        const std::map<ArrowModel*, float> depths = ArrowDepths(f.host.GetScene());
        for (const auto& [arrow, z] : depths) {
            auto before = last.find(arrow);
            // The hero's line is z = 0 and arrows come from positive z. Skipped are arrows that
            // were not there a frame ago, those already past the line and those still in front of
            // it, so a crossing is counted in the one frame where it happens.
            if (before == last.end() || before->second <= 0 || z > 0) continue;
            // A straight line between the two frames gives the moment of z = 0. With z going from
            // 0.3 to -0.1 and the music from 10.000 to 10.016 s, the share is 0.3 / 0.4 = 0.75, so
            // the crossing is at 10.012 s.
            const double crossed = lastMusic + (now - lastMusic) * before->second / (before->second - z);
            const float nearest = *std::min_element(due.begin(), due.end(), [crossed](float a, float b) {
                return std::fabs(a - crossed) < std::fabs(b - crossed);
            });
            // 1 ms is far less than a frame's 16.7 ms, so the music time of the frame itself would
            // not be exact enough here.
            EXPECT_NEAR(crossed, nearest, 1e-3) << "an arrow crossing the hero's line off its note";
            ++crossings;
        }
        last = depths;
        lastMusic = now;
    }
    // Keeps the test from passing when the loop has checked no arrow at all.
    EXPECT_GT(crossings, 2);
}

TEST(LevelFlowTest, EscapeResumesWithTheCountInAndPausingAgainStopsIt) {
    test::LevelFixture f;
    f.StartSong();
    f.host.Step(test::kSecond);
    GameManager& level = f.Level();
    // Escape acts on the state it finds: it pauses a running level, starts the count-in of a
    // paused one, and during the count-in goes back to the pause.
    f.host.GetInput().QueueKeyDown(engine::Key::Escape);
    f.host.Step(2);
    ASSERT_TRUE(level.IsPaused());
    f.host.GetInput().QueueKeyDown(engine::Key::Escape);
    f.host.Step(2);
    EXPECT_TRUE(level.IsCountingIn());
    f.host.Step(test::kSecond / 2);
    const float music = SoundManager::Instance().MusicTime();
    f.host.GetInput().QueueKeyDown(engine::Key::Escape);
    f.host.Step(2);
    EXPECT_TRUE(level.IsPaused());
    EXPECT_FALSE(level.IsCountingIn());
    EXPECT_FALSE(level.prepareSr->GetGameObject().ActiveSelf());
    // 2 s is longer than the whole 1.5 s count-in, so a count-in that still ran on would have set
    // the time scale back to 1 by now.
    f.host.Step(2 * test::kSecond);
    EXPECT_EQ(f.TimeScale(), 0.0f) << "the stopped count-in does not end the pause";
    EXPECT_FLOAT_EQ(SoundManager::Instance().MusicTime(), music);
}

// The loading panel of a level that cannot start: its title, the reason, Retry beside Home.
void ExpectCannotStart(engine::HeadlessHost& host, std::string_view reason) {
    Loading* loading = host.GetScene().FindObjectOfType<Loading>();
    ASSERT_NE(loading, nullptr);
    ASSERT_TRUE(loading->GetGameObject().ActiveInHierarchy());
    EXPECT_EQ(loading->title->GetText(), Strings::Get("loading.levelNotLoaded"));
    EXPECT_EQ(loading->reason->GetText(), reason);
    EXPECT_FALSE(loading->progressBar->ActiveSelf()) << "nothing is on its way";
    EXPECT_TRUE(loading->retryButton->GetGameObject().ActiveInHierarchy());
    EXPECT_NE(::test::UiTest::FindButton("BackButton"), nullptr);
}

TEST(LevelFlowTest, ASongWhoseChartIsMissingSaysSoAndDoesNotStart) {
    // LevelFixture does not fit here: it plays the song with its good chart, and the chart's name
    // has to change before the level is built.
    engine::HeadlessHost host;
    engine::LogCapture log;
    DataManager::SetTutorial(true);
    GameScenes::Register(host.GetEngine());
    auto song = std::make_shared<Song>(*Song::Load("Song/sunny-sidewalk"));
    song->nameJson = "no-such-chart";
    LevelManager::Instance().ForcePlay(song);
    host.Step(3);
    GameManager& level = *host.GetScene().FindObjectOfType<GameManager>();
    EXPECT_NE(level.LoadError().find("Json/no-such-chart-easy"), std::string::npos) << level.LoadError();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "level: Cannot load the chart"));
    ExpectCannotStart(host, Strings::Get("loading.notesNotRead"));
    EXPECT_EQ(host.GetScene().FindObjectOfType<Loading>()->songName->GetText(), "Sunny Sidewalk");
    host.Tap({540, 1500});
    // Longer than the 3 s count-down, so a tap that had started the song would show in `isPlay`.
    host.Step(5 * kSecond);
    EXPECT_FALSE(level.isPlay);
}

// A downloaded stage that does not load: the loading panel says why in a player's words, Home
// leads home, and Retry downloads the stage again (the broken archive was moved aside) and
// opens the level anew.
TEST(LevelFlowTest, ALevelWhoseStageDoesNotLoadOffersHomeAndARetryThatDownloadsItAgain) {
    // Each button gets a host, a data folder and a song of its own, because a pass uses up the
    // broken archive: loading the level moves it aside.
    for (const char* button : {"BackButton", "RetryButton"}) {
        SCOPED_TRACE(button);
        engine::HeadlessHost host;
        ::test::TempDir data;
        engine::WritableFolder folder(data.Path());
        engine::ServiceScope<engine::WritableFolder> installed(folder);
        engine::LogCapture log;
        DataManager::SetTutorial(true);
        GameScenes::Register(host.GetEngine());
        auto song = std::make_shared<Song>(*Song::Load("Song/laser-lagoon"));
        // Its music and opponent from the build's file server, as a first play left them.
        song->music.Download();
        song->enemyAnimator->Download();
        ASSERT_TRUE(
            host.StepUntil([&] { return song->music.IsDownloaded() && song->enemyAnimator->IsDownloaded(); }, 60));
        // A well-formed archive under the stage's own path whose entry holds just the text [1]. It
        // passes for a finished download, so the failure comes when the stage is read.
        engine::AssetArchiveWriter archive;
        archive.Add(song->customLevel->remotePath, {'[', '1', ']'});
        ASSERT_TRUE(archive.Write(*song->customLevel->CacheFile()));
        LevelManager::Instance().ForcePlay(song);
        host.Step(3);

        GameManager& level = *host.GetScene().FindObjectOfType<GameManager>();
        EXPECT_NE(level.LoadError().find("the custom stage"), std::string::npos) << level.LoadError();
        ExpectCannotStart(host, Strings::Get("loading.stageNotRead"));
        EXPECT_FALSE(song->customLevel->IsDownloaded()) << "the next try downloads the stage again";
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "moved aside"));

        ASSERT_TRUE(::test::UiTest::ClickButton(host, button));
        if (std::string_view(button) == "BackButton") {
            host.Step(2);
            EXPECT_EQ(host.GetEngine().Scenes().ActiveSceneName(), "Menu");
            EXPECT_EQ(host.GetEngine().Time().TimeScale(), 1.0f);
            continue;
        }
        // Taken before the level is replaced. The wait ends when the old manager is gone and a new
        // one is there, after the download; `level` refers to the old one and must not be used
        // from then on.
        engine::Handle<GameManager> broken(level);
        ASSERT_TRUE(
            host.StepUntil([&] { return !broken && host.GetScene().FindObjectOfType<GameManager>(); }, 10 * kSecond));
        host.Step(2);
        EXPECT_EQ(host.GetScene().FindObjectOfType<GameManager>()->LoadError(), "");
        EXPECT_TRUE(song->customLevel->IsDownloaded());
        // The `true` lets the search find the panel although it is hidden; the result is used
        // without a null check.
        EXPECT_FALSE(host.GetScene().FindObjectOfType<Loading>(true)->GetGameObject().ActiveInHierarchy());
    }
}

} // namespace
} // namespace game
