/*
 * Plays a small two-bone skeleton through SkeletalPlayer and checks when queued animations start,
 * how tracks combine and where the bones end up. SetAnimation starts an entry at once and clears
 * its track's queue; AddAnimation appends one that begins after the entry before it ends, plus a
 * delay. Advance then moves the tracks and can pass through several entries in one call. The
 * closing test feeds bad skeletons to the loader and checks the logged reasons.
 */
#include "engine/anim/SkeletalPlayer.h"

#include "AnimFixture.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <cmath>

namespace engine::test {
namespace {

// The animations differ in what they leave out. The keys of left are written last first, up has a
// duration but moves nothing, and spin gives no duration, so it lasts until its last key at 1
// second. The arm starts 1 unit out from the root, so turning the root also moves the arm.
const char* kDancer = R"({
  "name": "dancer",
  "bones": [{"name": "root"}, {"name": "arm", "parent": "root", "x": 1, "length": 1}],
  "animations": {
    "left": {"duration": 0.5, "bones": {"root": {"rotate": [{"time": 0.5, "angle": 90}, {"time": 0, "angle": 0}]}}},
    "up": {"duration": 0.5},
    "idle": {"duration": 1.0, "bones": {"arm": {"translate": [{"time": 0, "x": 0, "y": 0}, {"time": 1, "x": 0, "y": 1}]}}},
    "spin": {"bones": {"root": {"rotate": [{"time": 0, "angle": 350}, {"time": 1, "angle": 10}]}}}
  }
})";

struct SkeletalFixture : AnimFixture {
    // The base class is constructed before this member, so model already exists when the
    // initializer uses it.
    SkeletalPlayer& player =
        model->AddComponent<SkeletalPlayer>(SkeletonData::FromJson(nlohmann::json::parse(kDancer), "dancer.json"));

    // Steps by `step` until the track's animation changes; the time it took, or -1.
    float TimeUntilChange(float step, float limit = 5) {
        // Copied into a string, so the comparison does not depend on the player's own storage once
        // the track moves on.
        std::string before(player.CurrentAnimationName(0));
        for (float t = step; t <= limit; t += step) {
            player.Advance(step);
            // Changes are seen only at the end of a step, so the result can be up to one step
            // late.
            if (player.CurrentAnimationName(0) != before) return t;
        }
        return -1;
    }
};

TEST(SkeletalPlayer, QueuedIdleFollowsAPoseAndLoops) {
    SkeletalFixture f;
    ASSERT_TRUE(f.player.SetAnimation(0, "left", false));
    ASSERT_TRUE(f.player.AddAnimation(0, "idle", true, 0));
    f.player.Advance(0.25f);
    EXPECT_EQ(f.player.CurrentAnimationName(0), "left");
    // 0.55 seconds in total pass the end of left at 0.5 and leave 0.05 for idle.
    f.player.Advance(0.3f);
    EXPECT_EQ(f.player.CurrentAnimationName(0), "idle");
    EXPECT_NEAR(f.player.TrackTime(0), 0.05f, 1e-5f); // the time past the end carries over
    f.player.Advance(10);
    EXPECT_EQ(f.player.CurrentAnimationName(0), "idle");
    EXPECT_TRUE(f.player.IsCurrentLooping(0));
}

struct QueueCase {
    const char* first;
    bool loop;
    float addAt; // seconds after the first started
    float delay;
    float startsAt; // seconds after the first started
};

const QueueCase kQueues[] = {
    {"left", false, 0, 0, 0.5f},      // at the end of a pose
    {"left", false, 0, 0.25f, 0.75f}, // delay counts from the end
    {"left", false, 0.75f, 0, 0.75f}, // the pose already ended: at the next step
    {"idle", true, 0.3f, 0, 1.0f},    // at the end of the loop in progress
    {"idle", true, 1.3f, 0, 2.0f},    {"idle", true, 0.3f, 0.2f, 1.2f},
};

TEST(SkeletalPlayer, QueuedEntryStartsWhenTheOneBeforeEnds) {
    const float step = 1.0f / 64; // exact in binary, so the times land on steps
    for (const QueueCase& c : kQueues) {
        SkeletalFixture f;
        f.player.SetAnimation(0, c.first, c.loop);
        float t = 0;
        // Stops at the first whole step at or after addAt, for example 0.3125 for 0.3, so the sum
        // below uses t and not addAt.
        for (; t < c.addAt; t += step) f.player.Advance(step);
        f.player.AddAnimation(0, "up", false, c.delay);
        float waited = f.TimeUntilChange(step);
        // TimeUntilChange gives -1 when nothing changes within its limit, which would otherwise
        // distort the sum below.
        ASSERT_GE(waited, 0) << c.first << " add at " << c.addAt;
        EXPECT_NEAR(t + waited, c.startsAt, step + 1e-4f) << c.first << " add at " << c.addAt << " delay " << c.delay;
        EXPECT_EQ(f.player.CurrentAnimationName(0), "up");
    }
}

TEST(SkeletalPlayer, EntriesChainWithinOneLongStep) {
    SkeletalFixture f;
    f.player.SetAnimation(0, "left", false);
    f.player.AddAnimation(0, "up", false, 0);
    f.player.AddAnimation(0, "idle", true, 0);
    EXPECT_EQ(f.player.QueuedCount(0), 2);
    // Left and up take 0.5 each, so 0.2 of the 1.2 seconds remain for idle.
    f.player.Advance(1.2f);
    EXPECT_EQ(f.player.CurrentAnimationName(0), "idle");
    EXPECT_NEAR(f.player.TrackTime(0), 0.2f, 1e-5f);
    EXPECT_EQ(f.player.QueuedCount(0), 0);
}

TEST(SkeletalPlayer, AddOnAnEmptyTrackWaitsForItsDelay) {
    SkeletalFixture f;
    f.player.AddAnimation(0, "idle", true, 0.5f);
    f.player.Advance(0.25f);
    EXPECT_EQ(f.player.CurrentAnimationName(0), "");
    // The step ends at 0.75, and the delay of 0.5 is taken off, so idle has played for 0.25.
    f.player.Advance(0.5f);
    EXPECT_EQ(f.player.CurrentAnimationName(0), "idle");
    EXPECT_NEAR(f.player.TrackTime(0), 0.25f, 1e-5f);
}

TEST(SkeletalPlayer, SetReplacesWhatPlaysAndDropsTheQueue) {
    SkeletalFixture f;
    f.player.SetAnimation(0, "left", false);
    f.player.AddAnimation(0, "idle", true, 0);
    f.player.Advance(0.2f);
    f.player.SetAnimation(0, "up", false);
    EXPECT_EQ(f.player.QueuedCount(0), 0);
    EXPECT_EQ(f.player.TrackTime(0), 0);
    // Well past the end of up, so idle would show by now if it had stayed in the queue.
    f.player.Advance(2);
    EXPECT_EQ(f.player.CurrentAnimationName(0), "up"); // a finished pose holds
}

TEST(SkeletalPlayer, UnknownAnimationIsLoggedAndChangesNothing) {
    SkeletalFixture f;
    LogCapture log;
    f.player.SetAnimation(0, "left", false);
    EXPECT_FALSE(f.player.SetAnimation(0, "moonwalk", true));
    EXPECT_FALSE(f.player.AddAnimation(0, "moonwalk", true, 0));
    // Set and add both report the unknown name, hence two messages.
    EXPECT_EQ(log.Count("skeletal: skeleton \"dancer\" has no animation \"moonwalk\""), 2);
    EXPECT_EQ(f.player.CurrentAnimationName(0), "left");
    EXPECT_EQ(f.player.QueuedCount(0), 0);

    f.player.SetSkeleton(nullptr);
    EXPECT_FALSE(f.player.SetAnimation(0, "left", false));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "skeletal: \"Model\" has no skeleton to play \"left\""));
}

TEST(SkeletalPlayer, PoseFollowsTheBoneTree) {
    SkeletalFixture f;
    // The pointer is read again after later steps without being fetched anew, so poses have to be
    // updated in place and must not move in memory.
    const SkeletonBonePose* arm = f.player.BonePose("arm");
    ASSERT_NE(arm, nullptr);
    EXPECT_NEAR(arm->x, 1, 1e-6f); // setup pose before any step
    f.player.SetAnimation(0, "left", false);
    f.player.Advance(0.25f); // the root has turned 45 degrees
    // The sine and cosine of 45 degrees, where the arm's offset of 1 lands once the root has
    // turned halfway to 90.
    const float h = std::sqrt(0.5f);
    EXPECT_NEAR(f.player.BonePose("root")->WorldRotation(), 45, 1e-3f);
    EXPECT_NEAR(arm->x, h, 1e-5f);
    EXPECT_NEAR(arm->y, h, 1e-5f);
    EXPECT_NEAR(arm->WorldRotation(), 45, 1e-3f);
    // A point 1 unit further along the arm, which is turned by 45 degrees as well, so both
    // coordinates double.
    Vector2 tip = arm->LocalToSkeleton({1, 0});
    EXPECT_NEAR(tip.x, 2 * h, 1e-5f);
    EXPECT_NEAR(tip.y, 2 * h, 1e-5f);
}

TEST(SkeletalPlayer, RotationTurnsTheShorterWayAndHigherTracksOverride) {
    SkeletalFixture f;
    f.player.SetAnimation(0, "spin", true); // 350 to 10 degrees: through 0, not 180
    f.player.Advance(0.5f);
    EXPECT_NEAR(f.player.BonePose("root")->a, 1, 1e-5f);
    f.player.SetAnimation(1, "left", false);
    // Track 1 reaches the end of left at 90 degrees and wins over the spin still running on track
    // 0.
    f.player.Advance(0.5f);
    EXPECT_NEAR(f.player.BonePose("root")->WorldRotation(), 90, 1e-3f);
    // Spin has played exactly 1 second here, a loop boundary, so idle waits for the next end at 2
    // seconds. The checks at 1.75 and 2.25 lie on either side of it.
    f.player.AddAnimation(0, "idle", false, 0); // track 0 moves on underneath, after its loop
    f.player.Advance(0.75f);
    EXPECT_EQ(f.player.CurrentAnimationName(0), "spin");
    f.player.Advance(0.5f);
    EXPECT_EQ(f.player.CurrentAnimationName(0), "idle");
    // The arm, raised 0.25 by idle, still hangs from the root that track 1 turned by 90 degrees.
    EXPECT_NEAR(f.player.BonePose("arm")->x, -0.25f, 1e-4f);
    // Turning the offset (1, 0.25) by 90 degrees gives (-0.25, 1).
    EXPECT_NEAR(f.player.BonePose("arm")->y, 1, 1e-4f);
}

TEST(SkeletalPlayer, SteppedOnGameTime) {
    SkeletalFixture f;
    f.player.SetAnimation(0, "idle", true);
    // Advance is not called directly here; the frame alone has to step the player, by scaled time.
    f.Frame();
    EXPECT_NEAR(f.player.TrackTime(0), 1.0f / 60, 1e-6f);
    f.time.SetTimeScale(0);
    f.Frame();
    EXPECT_NEAR(f.player.TrackTime(0), 1.0f / 60, 1e-6f);
}

TEST(SkeletonData, MalformedSkeletonIsRefusedWithItsReason) {
    struct Bad {
        const char* json;
        const char* reason;
    };
    // Bones are listed parents first, so the first case fails on order alone even though its root
    // does exist.
    const Bad cases[] = {
        {R"({"name": "s", "bones": [{"name": "arm", "parent": "root"}, {"name": "root"}]})",
         "bone \"arm\" comes before its parent \"root\""},
        {R"({"name": "s", "bones": [{"name": "root"}], "animations": {"a": {"bones": {"leg": {}}}}})",
         "animation \"a\" keys an unknown bone \"leg\""},
        {R"({"name": "s", "bones": []})", "a skeleton needs \"bones\""},
        {R"({"name": "s", "bones": [{"name": "root"}, {"name": "root"}]})", "bone \"root\" is declared twice"},
    };
    for (const Bad& bad : cases) {
        LogCapture log;
        EXPECT_EQ(SkeletonData::FromJson(nlohmann::json::parse(bad.json), "s.json"), nullptr) << bad.reason;
        EXPECT_TRUE(
            log.Contains(LogLevel::Error, std::string("skeletal: cannot read a skeleton from s.json: ") + bad.reason))
            << bad.reason;
    }
}

} // namespace
} // namespace engine::test
