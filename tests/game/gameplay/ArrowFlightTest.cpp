/*
 * Follows arrows from their chart notes to the hero's line at z = 0, and on into a pass or a
 * burst. Start takes notes as milliseconds, lane and player flag, with a flight time in seconds; a
 * note is due once the music is within that flight time of it. The manager's currentNote moves
 * past each note it has handled, and its tween list holds the running flights. An untouched
 * opponent arrow poses on arrival, flies on for a quarter flight and returns to the pool. The last
 * tests cover what Init makes of a chart.
 */
#include "StageFixture.h"

#include "game/gameplay/ArrowEx.h"

#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/store/KeyValueStore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

namespace game::test {
namespace {

TEST(ArrowFlightTest, ArrowOfALateNoteStartsPartWayAndArrivesOnItsNote) {
    StageFixture f;
    f.Start({{500, 2, false}}, 2.0f);
    f.host.Step();
    ASSERT_EQ(f.ArrowsInFlight().size(), 1u) << "0.5 s is earlier than 0 + 2 s: due on the first frame";
    ArrowModel& arrow = *f.ArrowsInFlight()[0];
    EXPECT_EQ(arrow.CurrentDirection(), ArrowDirection::Up);
    EXPECT_FALSE(arrow.MustHit());
    EXPECT_EQ(arrow.GetTransform().Position().x, 1.0f);
    const float musicTime = SoundManager::Instance().MusicTime();
    // The time left over the flight time is the share of kSpawnZ still to go. At a music time of
    // 0.1 s that is (0.5 - 0.1) / 2 = 0.2 of it.
    EXPECT_NEAR(arrow.GetTransform().Position().z, StageFixture::kSpawnZ * (0.5f - musicTime) / 2.0f, 1e-3f)
        << "the flight began 1.5 s before the music did: three quarters of the way done";
    EXPECT_EQ(arrow.currentColor, f.manager->enemyHit.color);
    EXPECT_EQ(arrow.look->GetSprite(), f.manager->dataArrow[2].opponentLook.glowing)
        << "the opponent's look of its lane";
    EXPECT_EQ(arrow.GetTransform().EulerAngles().z, 0.0f);
    // The pose is recorded on arrival and the stepping stops at the first one, so the music time
    // read next lies within one frame of the note.
    f.host.StepUntil([&] { return !f.level->poses.empty(); }, 200);
    EXPECT_GE(SoundManager::Instance().MusicTime(), 0.5f);
    EXPECT_LT(SoundManager::Instance().MusicTime(), 0.5f + 1 / 60.0f) << "posed in the frame that crossed 0.5 s";
    EXPECT_EQ(f.level->poses, (std::vector<ArrowDirection>{ArrowDirection::Up}));
}

TEST(ArrowFlightTest, NotesDueInOneFrameAllFlyFromIt) {
    StageFixture f;
    // The first three notes, at 1 s, lie within the 3 s flight, so all are due on the first frame.
    // The pair at 9 s comes due at 6 s, about frame 360.
    f.Start({{1000, 0, true}, {1000, 3, true}, {1000, 1, false}, {9000, 7, true}, {9000, 1, true}}, 3.0f);
    f.host.Step();
    EXPECT_EQ(f.ArrowsInFlight().size(), 3u);
    EXPECT_EQ(f.manager->currentNote, 3);
    // Type 7 advances the scheduler without an arrow, in the same frame as the note beside it.
    f.host.StepUntil([&] { return f.manager->currentNote > 3; }, 600);
    EXPECT_EQ(f.manager->currentNote, 5);
    // The three early arrows are long gone by now, so the one left belongs to the lane 1 note;
    // type 7 made none.
    EXPECT_EQ(f.ArrowsInFlight().size(), 1u);
}

// Arrival error over a whole built chart: each arrow's crossing of the hero's line (z = 0),
// found between the two frames around it (the flight is linear on both sides), lies within
// 1 ms of its note's time on the music clock, whatever the frame rate.
TEST(ArrowFlightTest, EveryArrowOfAWholeChartCrossesTheHeroLineOnItsNoteTime) {
    std::optional<std::string> chart = engine::Resources::LoadText("Json/laser-lagoon-easy");
    ASSERT_TRUE(chart);
    for (double fps : {30.0, 60.0, 144.0}) {
        StageFixture f({.framesPerSecond = fps});
        f.StartChart(*chart, 1.2f, false, 106);
        std::vector<float> due;
        // Only types 0 to 3 are lanes with an arrow. Others, such as 7, advance currentNote
        // without one and would upset the count of crossings.
        for (const NoteData& note : f.manager->noteData)
            if (note.type >= 0 && note.type <= 3) due.push_back(note.time);
        // Guards against a chart with so few arrows that the check would prove little.
        ASSERT_GT(due.size(), 100u);

        std::vector<double> crossed;
        std::map<ArrowModel*, float> lastZ;
        double lastMusic = 0;
        // Goes on until each note is handled and the last frame saw no arrow, so the final arrows
        // are followed over the line too.
        while (f.manager->currentNote < static_cast<int32_t>(f.manager->noteData.size()) || !lastZ.empty()) {
            f.host.Step();
            const double music = SoundManager::Instance().MusicTime();
            std::map<ArrowModel*, float> z;
            for (ArrowModel* arrow : f.ArrowsInFlight()) {
                z[arrow] = arrow->GetTransform().Position().z;
                auto before = lastZ.find(arrow);
                // Counts an arrow only when it was above zero last frame and isn't now. A pooled
                // arrow used again jumps the other way and isn't counted. The time is then
                // interpolated: z of 0.3 at 1.000 s and -0.1 at 1.016 s gives 1.000 + 0.016 * 0.3
                // / 0.4 = 1.012 s.
                if (before != lastZ.end() && before->second > 0 && z[arrow] <= 0)
                    crossed.push_back(lastMusic + (music - lastMusic) * before->second / (before->second - z[arrow]));
            }
            lastZ = std::move(z);
            lastMusic = music;
            // Also ends the loop if an arrow never leaves.
            ASSERT_LT(music, 106.0) << "every arrow has passed before the music ends";
        }
        // An arrow that was never seen on both sides of the line shows up here as a missing
        // crossing, before the lists are compared pair by pair.
        ASSERT_EQ(crossed.size(), due.size()) << fps << " fps";
        // Arrows that cross in the same frame are gathered in no set order. The due times keep the
        // order of the chart, so the pairing needs noteData to be in time order.
        std::sort(crossed.begin(), crossed.end());
        double worst = 0;
        for (size_t i = 0; i < due.size(); ++i) worst = std::max(worst, std::fabs(crossed[i] - due[i]));
        EXPECT_LT(worst, 1e-3) << fps << " fps";
    }
}

TEST(ArrowFlightTest, PlayerArrowsTakeTheirLanesColourAndLook) {
    StageFixture f;
    f.Start({{500, 3, true}}, 1.0f);
    f.host.Step();
    ArrowModel& arrow = *f.ArrowsInFlight().at(0);
    EXPECT_EQ(arrow.currentColor, f.manager->dataArrow[3].color);
    EXPECT_EQ(arrow.look->GetSprite(), f.manager->dataArrow[3].look.glowing);
    // Euler angles are read back between 0 and 360, so -90 appears as 270.
    EXPECT_NEAR(arrow.GetTransform().EulerAngles().z, 270.0f, 0.01f) << "Right is -90 degrees";
    EXPECT_EQ(arrow.look->GetTransform().Parent()->Rotation(), engine::Quaternion::Identity())
        << "the look is turned in its image: its holder stays upright";
}

TEST(ArrowFlightTest, EasyThinsOpponentNotesNearTheIgnorePoint) {
    struct Case {
        float v;                  // ignore = -4 + 8v
        std::vector<int> spawned; // lanes of the opponent notes that fly
    };
    // A v of 0.2 puts the ignore point at -4 + 1.6 = -2.4, where lanes 0 and 1 drop out. A v of
    // 0.5625 puts it at 0.5, near lane 2 at x = 1, and only that lane drops out.
    const Case cases[] = {{0.2f, {2, 3}}, {0.5625f, {0, 1, 3}}};
    for (const Case& c : cases) {
        StageFixture f;
        f.SetFlatCurve(c.v);
        // The last argument turns the thinning on. The player's note shares its time and lane with
        // an opponent note, so in the first case one of the two is dropped and the other flies.
        f.Start({{500, 0, false}, {500, 1, false}, {500, 2, false}, {500, 3, false}, {500, 0, true}}, 2.0f, true);
        f.host.Step(5);
        std::vector<int> lanes;
        for (ArrowModel* arrow : f.ArrowsInFlight())
            if (!arrow->MustHit()) lanes.push_back(static_cast<int>(arrow->CurrentDirection()));
        std::sort(lanes.begin(), lanes.end());
        EXPECT_EQ(lanes, c.spawned) << "v = " << c.v;
        EXPECT_EQ(f.ArrowsInFlight().size(), c.spawned.size() + 1) << "player notes always fly";
    }
}

TEST(ArrowFlightTest, UntouchedOpponentArrowPosesOnceAndLeavesAQuarterFlightLater) {
    StageFixture f;
    f.Start({{2000, 1, false}}, 2.0f);
    f.host.Step();
    ArrowModel* arrow = f.ArrowsInFlight().at(0);
    ASSERT_TRUE(f.host.StepUntil([&] { return !f.level->poses.empty(); }, 200));
    EXPECT_NEAR(arrow->GetTransform().Position().z, 0, 1e-3f);
    EXPECT_EQ(f.manager->tween.size(), 1u) << "the pass tween replaced the approach";
    // A quarter of the 2 s flight is 0.5 s, or 30 frames. 29 frames stop just before the arrow
    // leaves, and the 2 further on go just past that.
    f.host.Step(29);
    EXPECT_EQ(f.ArrowsInFlight().size(), 1u);
    EXPECT_NEAR(arrow->GetTransform().Position().z, -7.5f, 0.3f);
    f.host.Step(2);
    EXPECT_TRUE(f.ArrowsInFlight().empty()) << "back in the pool 0.5 s after arriving";
    EXPECT_EQ(f.level->poses.size(), 1u);
    EXPECT_TRUE(f.manager->tween.empty());
}

TEST(ArrowFlightTest, StruckArrowBurstsWithoutPoseOrPassAndTheBurstReturns) {
    StageFixture f;
    f.Start({{2000, 0, false}, {2000, 2, false}}, 2.0f);
    f.host.Step(2);
    auto arrows = f.ArrowsInFlight();
    ASSERT_EQ(arrows.size(), 2u);
    // About half a second into a 2 s flight, so both arrows are struck well before they arrive.
    f.host.Step(30);
    for (ArrowModel* arrow : arrows) arrow->Hit();
    // Hit has to remove the approach tween at once; left running, it would carry the arrow on to
    // its pose.
    EXPECT_TRUE(f.manager->tween.empty());
    std::vector<SplitArrow*> bursts;
    f.host.GetScene().FindObjectsOfType(bursts);
    ASSERT_EQ(bursts.size(), 2u);
    std::vector<std::string> templates;
    for (SplitArrow* b : bursts) templates.push_back(b->GetGameObject().Name());
    std::sort(templates.begin(), templates.end());
    // One burst of each template: the Left and the Up arrow don't share one.
    EXPECT_EQ(templates, (std::vector<std::string>{"Split sideways", "Split upright"}));
    // 200 frames are 3.3 s, beyond the arrival at 2 s and the 0.5 s pass, so a pose from a struck
    // arrow would have been recorded by now.
    f.host.Step(200);
    EXPECT_TRUE(f.level->poses.empty());
    bursts.clear();
    // This search skips inactive objects, so bursts waiting in the pool aren't found.
    f.host.GetScene().FindObjectsOfType(bursts);
    EXPECT_TRUE(bursts.empty()) << "bursts are back in the pool after 0.75 s";
}

TEST(ArrowFlightTest, BurstHalvesGoSidewaysByDirectionAndTemplate) {
    // Needs no scene: the answer depends only on isReverse and the direction.
    SplitArrow split;
    struct Case {
        bool reverse;
        ArrowDirection direction;
        bool leftGoesRight;
    };
    // Unreversed, the left half goes right for Down and Right only. isReverse turns the answer
    // round, as the Left and Down entries show.
    const Case cases[] = {{false, ArrowDirection::Left, false}, {false, ArrowDirection::Up, false},
                          {false, ArrowDirection::Down, true},  {false, ArrowDirection::Right, true},
                          {true, ArrowDirection::Left, true},   {true, ArrowDirection::Down, false}};
    for (const Case& c : cases) {
        split.isReverse = c.reverse;
        EXPECT_EQ(split.LeftGoesRight(c.direction), c.leftGoesRight) << static_cast<int>(c.direction) << c.reverse;
    }
}

TEST(ArrowFlightTest, BurstHalvesAreResetWhenTheyReturnToThePool) {
    StageFixture f;
    f.Start({{1000, 0, true}}, 1.0f);
    f.host.Step(10);
    f.ArrowsInFlight().at(0)->Hit();
    std::vector<SplitArrow*> bursts;
    f.host.GetScene().FindObjectsOfType(bursts);
    SplitArrow* burst = bursts.at(0);
    // Read right after the hit and before any frame, so this is the resting place the half has to
    // come back to.
    engine::Vector3 start = burst->left->GetTransform().LocalPosition();
    // 20 frames are 0.33 s, inside the 0.75 s burst. The 40 that follow bring it to 1 s, when it
    // is back in the pool.
    f.host.Step(20);
    EXPECT_GT(burst->left->GetTransform().LocalPosition().x - start.x, -100.0f);
    EXPECT_NE(burst->left->GetTransform().LocalPosition(), start) << "the half is on its way";
    f.host.Step(40);
    EXPECT_FALSE(burst->GetGameObject().ActiveSelf());
    // The pool hands the same object out again, so a half left moved, scaled or turned would start
    // its next burst that way.
    EXPECT_NEAR(burst->left->GetTransform().LocalPosition().x, start.x, 1e-4f);
    EXPECT_EQ(burst->left->GetTransform().LocalScale(), engine::Vector3::One());
    EXPECT_EQ(burst->right->GetTransform().LocalRotation(), engine::Quaternion::Identity());
}

TEST(ArrowFlightTest, PausedArrowsStandStillInBothPhasesAndGoOnAfterResume) {
    StageFixture f;
    // With a 2 s flight the note at 3 s is due at 1 s, just as the first arrow arrives. One arrow
    // is then passing while the other approaches, so one pause covers both phases.
    f.Start({{1000, 0, false}, {3000, 1, false}}, 2.0f);
    f.host.StepUntil([&] { return f.level->poses.size() == 1; }, 300); // the first one passes
    f.host.Step(5);
    auto arrows = f.ArrowsInFlight();
    ASSERT_EQ(arrows.size(), 2u);
    std::vector<float> z;
    for (ArrowModel* a : arrows) z.push_back(a->GetTransform().Position().z);
    f.manager->Pause();
    SoundManager::Instance().PauseMusic();
    // 60 frames are twice the 0.5 s pass, so a first arrow that kept moving would have left
    // altogether.
    f.host.Step(60);
    for (size_t i = 0; i < arrows.size(); ++i) EXPECT_EQ(arrows[i]->GetTransform().Position().z, z[i]);
    f.manager->Resume();
    SoundManager::Instance().ResumeMusic();
    f.host.Step(5);
    for (size_t i = 0; i < arrows.size(); ++i) EXPECT_NE(arrows[i]->GetTransform().Position().z, z[i]);
}

TEST(ArrowFlightTest, PausedMusicSpawnsNothing) {
    StageFixture f;
    f.Start({{500, 0, true}, {5000, 1, true}}, 1.0f);
    f.host.Step();
    SoundManager::Instance().PauseMusic();
    // 600 frames are 10 s, while the second note is due at 4 s of music. It stays unspawned
    // because the scheduler follows the music clock and not the frames.
    f.host.Step(600);
    EXPECT_EQ(f.manager->currentNote, 1);
}

TEST(ArrowFlightTest, PoolIsWarmedForTheBusiestMomentOfTheChart) {
    StageFixture f;
    std::vector<ChartNote> notes;
    // 40 notes, 0.1 s apart, from 1.0 to 4.9 s. With a 3 s flight the last is due at 1.9 s, when
    // the 30 notes from 2.0 s on haven't arrived yet, so the pool has to be large.
    for (int i = 0; i < 40; ++i) notes.push_back({1000.0f + 100.0f * static_cast<float>(i), i % 4, i % 2 == 0});
    f.Start(notes, 3.0f);
    // Read before any frame is stepped, so the copies counted were all made during Start.
    int created = f.host.GetEngine().GetPool().CreatedCount(*f.arrowPrefab);
    EXPECT_GE(created, 40);
    std::vector<ArrowModel*> copies;
    // The second argument includes inactive objects; without it the copies resting in the pool
    // wouldn't be found.
    f.host.GetScene().FindObjectsOfType(copies, true);
    ASSERT_EQ(copies.size(), static_cast<size_t>(created));
    for (ArrowModel* copy : copies) EXPECT_FALSE(copy->GetGameObject().ActiveSelf()) << "back in the pool";
    // Every burst already has the materials its first use would copy.
    std::vector<SplitArrow*> bursts;
    f.host.GetScene().FindObjectsOfType(bursts, true);
    ASSERT_FALSE(bursts.empty());
    for (SplitArrow* burst : bursts) EXPECT_TRUE(burst->renderers.at(0)->HasOwnMaterial());
    // 400 frames are 6.7 s, beyond the last note at 4.9 s, so the count is compared after the
    // whole chart has played.
    f.host.Step(400);
    EXPECT_EQ(f.host.GetEngine().GetPool().CreatedCount(*f.arrowPrefab), created) << "no arrow is made during play";
}

TEST(ArrowTimelineTest, FirstLevelEverPlaysTheTutorialWithItsFirstHalfForThePlayer) {
    StageFixture f;
    // Has to be set before Init, which takes 0 as a tutorial not yet played, loads that chart
    // instead of the one passed in, and writes 1.
    engine::Store().SetInt("TutorialKey", 0);
    auto error = f.manager->Init({DifficultType::Hard, 1.0f}, Chart({{100, 0, false}}), false);
    ASSERT_FALSE(error);
    EXPECT_EQ(engine::Store().GetInt("TutorialKey"), 1);
    const auto& notes = f.manager->noteData;
    ASSERT_GT(notes.size(), 10u) << "the tutorial chart, not the one-note chart";
    const size_t n = notes.size();
    for (size_t i = 0; i < n; ++i) {
        // Only notes whose share of the chart is under one half are checked. With 12 notes, i = 4
        // gives 5 / 12 and counts, while i = 5 gives exactly 0.5 and doesn't.
        if (static_cast<float>(i + 1) / static_cast<float>(n) < 0.5f) {
            EXPECT_TRUE(notes[i].mustHit) << i;
        }
    }

    StageFixture next; // the next level plays its own chart unchanged
    auto own = next.manager->Init({DifficultType::Hard, 1.0f}, Chart({{100, 0, false}}), false);
    ASSERT_FALSE(own);
    ASSERT_EQ(next.manager->noteData.size(), 1u);
    EXPECT_FALSE(next.manager->noteData[0].mustHit);
}

TEST(ArrowTimelineTest, InvalidChartIsAnErrorAndDifficultySetsTheFlight) {
    StageFixture f;
    // Valid JSON but without notes. Init reports this through its return value, and the text names
    // the missing part.
    auto error = f.manager->Init({DifficultType::Normal, 2.0f}, R"({"song":{}})", false);
    ASSERT_TRUE(error);
    EXPECT_NE(error->find("notes"), std::string::npos) << *error;
    StageFixture g;
    // An empty list of notes is no error, unlike a missing one: Init succeeds and noteData stays
    // empty.
    ASSERT_FALSE(g.manager->Init({DifficultType::Normal, 2.0f}, Chart({}), true));
    EXPECT_EQ(g.manager->duration, 2.0f);
    EXPECT_TRUE(g.manager->isOptimize);
    EXPECT_TRUE(g.manager->noteData.empty());
    EXPECT_EQ(g.manager->GetColor(ArrowDirection::Right), g.manager->dataArrow[3].color);
}

} // namespace
} // namespace game::test
