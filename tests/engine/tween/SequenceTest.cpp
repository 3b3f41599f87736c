// Sequences: parts in order, joined, inserted, with intervals and callbacks, killed, looped and
// stopped with a lost target.

#include "TweenFixture.h"

#include <string>
#include <vector>

namespace engine::test {
namespace {

using Sequences = TweenTest;
using Log = std::vector<std::string>;

// Two parts of 0.25 s take 15 frames each at 60 frames a second, so the sequence ends on frame 30.
TEST_F(Sequences, MoveThenTurnThenCallbackLikeTheWinPose) {
    GameObject& hero = MakeObject("Hero", {2, 0, 1});
    Log log;
    TweenHandle sequence = tweens.Sequence();
    sequence.Append(tweens.Move(hero, Vector3::Zero(), 0.25f).OnComplete([&] { log.push_back("moved"); }))
        .Append(tweens.Rotate(hero, {0, 180, 0}, 0.25f).OnComplete([&] { log.push_back("turned"); }))
        .AppendCallback([&] { log.push_back("Win"); })
        .OnComplete([&] { log.push_back("done"); });

    // Stops exactly on the border: the move has completed, and the turn has not yet changed the
    // rotation.
    Step(15);
    EXPECT_EQ(hero.GetTransform().Position(), Vector3::Zero());
    EXPECT_EQ(hero.GetTransform().Rotation(), Quaternion::Identity());
    EXPECT_EQ(log, (Log{"moved"}));
    Step(7);
    EXPECT_GT(Quaternion::Angle(hero.GetTransform().Rotation(), Quaternion::Identity()), 10.0f);
    // Frame 29, one short of the end, so neither the turn's callback nor the later ones may have
    // run.
    Step(7);
    EXPECT_EQ(log, (Log{"moved"}));
    Step(1);
    EXPECT_EQ(hero.GetTransform().Rotation(), Quaternion::Euler(0, 180, 0));
    // The last frame runs several callbacks, in a fixed order: the part that ends, the callback
    // appended after it, then the sequence's own completion.
    EXPECT_EQ(log, (Log{"moved", "turned", "Win", "done"}));
    EXPECT_FALSE(sequence.IsActive());
}

// Join starts the scale together with the move before it, at 0 s. The next Append waits for the
// longer of the two, the move's 0.5 s, so it runs from frame 30 to 45 and not from frame 15.
TEST_F(Sequences, JoinRunsAlongsideAndAppendWaitsForTheLongest) {
    GameObject& node = MakeObject();
    Log log;
    int frame = 0;
    // The name is captured by value because the parameter is gone once mark returns; log and frame
    // are captured by reference, so the entry shows the frame in which the callback runs.
    auto mark = [&](const char* name) { return [&log, &frame, name] { log.push_back(name + std::to_string(frame)); }; };
    TweenHandle sequence = tweens.Sequence()
                               .Append(tweens.MoveX(node, 5, 0.5f).OnComplete(mark("move@")))
                               .Join(tweens.Scale(node, Vector3::Zero(), 0.25f).OnComplete(mark("scale@")))
                               .Append(tweens.Empty(0.25f).OnComplete(mark("after@")));
    // The limit of 100 frames lets a sequence that never ends fail the check below instead of
    // hanging the test.
    while (sequence.IsActive() && frame < 100) {
        ++frame;
        Step();
    }
    EXPECT_EQ(log, (Log{"scale@15", "move@30", "after@45"}));
}

TEST_F(Sequences, IntervalsInsertsAndCallbacksLandOnTheirTimes) {
    Log log;
    int frame = 0;
    auto mark = [&](const char* name) { return [&log, &frame, name] { log.push_back(name + std::to_string(frame)); }; };
    // Insert and InsertCallback take times from the start of the sequence, whatever was appended
    // before. The interval puts the callback at 0.25 s, frame 15; the one inserted at 0.1 s runs
    // first, on frame 6. The inserted tween ends at 0.75 s and so stretches the sequence to frame
    // 45.
    TweenHandle sequence = tweens.Sequence()
                               .AppendInterval(0.25f)
                               .AppendCallback(mark("callback@"))
                               .Insert(0.5f, tweens.Empty(0.25f).OnComplete(mark("inserted@")))
                               .InsertCallback(0.1f, mark("early@"))
                               .OnComplete(mark("done@"));
    while (sequence.IsActive() && frame < 100) {
        ++frame;
        Step();
    }
    EXPECT_EQ(log, (Log{"early@6", "callback@15", "inserted@45", "done@45"}));
}

// The second part is relative and adds 2 to the x it finds when it is reached: 5 + 2 = 7. Had it
// taken its start when it was made, at x = 1, it would end at 3.
TEST_F(Sequences, PartsCaptureTheirStartWhenReached) {
    GameObject& node = MakeObject("Node", {1, 0, 0});
    TweenHandle sequence = tweens.Sequence()
                               .Append(tweens.MoveX(node, 5, 0.25f).SetEase(Ease::Linear))
                               .Append(tweens.MoveX(node, 2, 0.25f).SetRelative().SetEase(Ease::Linear));
    Step(15);
    EXPECT_EQ(node.GetTransform().Position().x, 5.0f);
    Step(15);
    EXPECT_EQ(node.GetTransform().Position().x, 7.0f);
    EXPECT_FALSE(sequence.IsActive());
}

TEST_F(Sequences, KillActsOnTheWholeSequence) {
    // Without completing, the kill leaves the node where it is and runs only the OnKill callbacks.
    // With completing, it first jumps to the end, running the callback and OnComplete on the way.
    for (bool complete : {false, true}) {
        GameObject& node = MakeObject("Node", {0, 0, 10});
        Log log;
        TweenHandle move = tweens.MoveZ(node, 0, 0.5f).OnKill([&] { log.push_back("move killed"); });
        TweenHandle sequence = tweens.Sequence()
                                   .Append(move)
                                   .AppendCallback([&] { log.push_back("callback"); })
                                   .OnComplete([&] { log.push_back("complete"); })
                                   .OnKill([&] { log.push_back("killed"); });
        // A third of the way through the move's 30 frames, so the node is between its ends.
        Step(10);
        move.Kill(complete); // a part's handle reaches its sequence
        EXPECT_FALSE(sequence.IsActive());
        EXPECT_FALSE(move.IsActive());
        if (complete) {
            EXPECT_EQ(node.GetTransform().Position().z, 0.0f);
            EXPECT_EQ(log, (Log{"callback", "complete", "move killed", "killed"}));
        } else {
            EXPECT_GT(node.GetTransform().Position().z, 0.0f);
            EXPECT_EQ(log, (Log{"move killed", "killed"}));
        }
        // Goes past the frame where the move would have ended, to show that a killed sequence adds
        // nothing more to the log.
        Step(40);
        EXPECT_EQ(log.size(), complete ? 4u : 2u);
    }
}

TEST_F(Sequences, PauseOnAPartHoldsTheWholeSequence) {
    GameObject& node = MakeObject("Node", {0, 0, 10});
    TweenHandle move = tweens.MoveZ(node, 0, 0.5f);
    TweenHandle sequence = tweens.Sequence().Append(move);
    Step(5);
    move.Pause();
    EXPECT_FALSE(sequence.IsPlaying());
    float held = node.GetTransform().Position().z;
    Step(30);
    EXPECT_EQ(node.GetTransform().Position().z, held);
    sequence.Play();
    // 5 of the 30 frames were played before the pause, and the 30 paused ones do not count, which
    // leaves 25.
    EXPECT_EQ(FramesUntilComplete(sequence), 25);
}

struct SequenceLoopCase {
    LoopType type;
    float xAtFrames[4]; // frames 15, 30, 45, 60: loops of 0 → 4 (0.25 s) then 4 → 6 (0.25 s)
    // The callback sits at the end of the parts. Restart reaches it in both loops; Yoyo runs it
    // once, and playing backwards does not run it again.
    int callbacks;
};

// On the border at frame 30, Restart already shows the start of its second loop, x = 0, while Yoyo
// is at its turning point, x = 6. OnComplete runs once after both loops, not once per loop.
TEST_F(Sequences, LoopsRestartThePartsOrPlayThemBackwards) {
    const SequenceLoopCase cases[] = {
        {LoopType::Restart, {4, 0, 4, 6}, 2},
        {LoopType::Yoyo, {4, 6, 4, 0}, 1},
    };
    for (const SequenceLoopCase& c : cases) {
        GameObject& node = MakeObject();
        int callbacks = 0;
        int completions = 0;
        tweens.Sequence()
            .Append(tweens.MoveX(node, 4, 0.25f).SetEase(Ease::Linear))
            .Append(tweens.MoveX(node, 6, 0.25f).SetEase(Ease::Linear))
            .AppendCallback([&] { ++callbacks; })
            .SetLoops(2, c.type)
            .OnComplete([&] { ++completions; });
        for (int i = 0; i < 4; ++i) {
            Step(15);
            EXPECT_EQ(node.GetTransform().Position().x, c.xAtFrames[i]) << "frame " << (i + 1) * 15;
        }
        EXPECT_EQ(callbacks, c.callbacks);
        EXPECT_EQ(completions, 1);
    }
}

// Destroying the target a third of the way into the move ends the whole sequence: OnKill runs, but
// OnComplete does not, nor does the appended callback, although it has no target of its own.
TEST_F(Sequences, LostTargetKillsTheSequenceSilently) {
    GameObject& hero = MakeObject("Hero", {2, 0, 0});
    Log log;
    TweenHandle sequence = tweens.Sequence()
                               .Append(tweens.Move(hero, Vector3::Zero(), 0.25f))
                               .AppendCallback([&] { log.push_back("Win"); })
                               .OnComplete([&] { log.push_back("complete"); })
                               .OnKill([&] { log.push_back("killed"); });
    Step(5);
    scene.Destroy(hero);
    Step(30);
    EXPECT_FALSE(sequence.IsActive());
    EXPECT_EQ(log, (Log{"killed"}));
}

TEST_F(Sequences, RewoundSequenceShowsItsStartAndPlaysAgain) {
    GameObject& panel = MakeObject("Panel", {0, -5, 0});
    int completions = 0;
    // Auto-kill is off so that the finished sequence stays and can still be found by its id for
    // Rewind and Play.
    TweenHandle show = tweens.Sequence()
                           .Append(tweens.LocalMoveY(panel, 0, 0.25f))
                           .Append(tweens.Scale(panel, {2, 2, 2}, 0.25f))
                           .SetId("show")
                           .SetAutoKill(false)
                           .OnComplete([&] { ++completions; });
    Step(30);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(panel.GetTransform().LocalScale(), Vector3(2, 2, 2));
    // Rewinding undoes both parts, so the scale returns to one as well as the position to -5.
    tweens.Rewind("show");
    EXPECT_EQ(panel.GetTransform().LocalPosition(), Vector3(0, -5, 0));
    EXPECT_EQ(panel.GetTransform().LocalScale(), Vector3::One());
    tweens.Play("show");
    Step(30);
    EXPECT_EQ(completions, 2);
    EXPECT_EQ(panel.GetTransform().LocalPosition(), Vector3::Zero());
    // Completion does not end this sequence, so it is killed by hand while the counter its
    // callback refers to still exists.
    show.Kill();
}

TEST_F(Sequences, GotoStartsASequenceMadeThisFramePartWayAndItKeepsItsTimes) {
    // A flight of 0.5 s to z = 0, a callback on arrival, then 0.25 s on to z = -5, made in the
    // middle of a frame for a flight that really began 0.6 s earlier.
    GameObject& node = MakeObject("Node", {0, 0, 20});
    Log log;
    int frame = 0;
    BeginFrame();
    TweenHandle flight = tweens.Sequence()
                             .Append(tweens.MoveZ(node, 0, 0.5f).SetEase(Ease::Linear))
                             .AppendCallback([&] { log.push_back("arrived@" + std::to_string(frame)); })
                             .Append(tweens.MoveZ(node, -5, 0.25f).SetEase(Ease::Linear))
                             .OnComplete([&] { log.push_back("done@" + std::to_string(frame)); });
    // Skips the whole first part and runs the arrival callback on the way, while frame is still 0.
    // The second part then stands at -5 * 0.1 / 0.25 = -2.
    flight.Goto(0.6f);
    EXPECT_NEAR(node.GetTransform().Position().z, -2.0f, 1e-4f) << "0.1 s into the second part";
    flight.Goto(0.1f);
    EXPECT_NEAR(node.GetTransform().Position().z, -2.0f, 1e-4f) << "Goto never goes back";
    // Finishes by hand the frame that BeginFrame opened. The sequence was made in this frame, so
    // the update must not advance it; if it did, the end would come on frame 8 instead of 9.
    tweens.Update();
    scene.FlushDestroys();
    EXPECT_NEAR(node.GetTransform().Position().z, -2.0f, 1e-4f) << "no time passed in its first frame";
    while (flight.IsActive() && frame < 100) {
        ++frame;
        Step();
    }
    EXPECT_EQ(log, (Log{"arrived@0", "done@9"})) << "0.15 s left: nine frames";
    EXPECT_EQ(node.GetTransform().Position().z, -5.0f);
}

} // namespace
} // namespace engine::test
