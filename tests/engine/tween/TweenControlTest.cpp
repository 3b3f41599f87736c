// Clocks, kills, pauses, loops, rewinds and callbacks that change the tweens while they run.

#include "TweenFixture.h"

#include <string>
#include <vector>

namespace engine::test {
namespace {

using TweenControl = TweenTest;

// Records how a tween ended.
struct Ending {
    // Apart from the two tests that complete a tween by hand or by kill, a tween that ends
    // naturally with auto-kill on raises both counters, so the tests read the pair: 0 and 1 means
    // it was stopped, 1 and 1 means it finished first.
    int completed = 0;
    int killed = 0;
    // Both callbacks hold the address of this Ending, so it must stay in place for as long as the
    // tween can still end.
    void Watch(TweenHandle tween) {
        tween.OnComplete([this] { ++completed; }).OnKill([this] { ++killed; });
    }
};

TEST_F(TweenControl, GameTimeFreezesAtTimeScaleZeroWhileRealTimeGoesOn) {
    GameObject& arrow = MakeObject("Arrow", {0, 0, 10});
    GameObject& popup = MakeObject("Popup", {0, 0, 10});
    TweenHandle onGame = tweens.MoveZ(arrow, 0, 0.5f).SetEase(Ease::Linear);
    TweenHandle onReal = tweens.MoveZ(popup, 0, 0.5f).SetEase(Ease::Linear).SetUnscaled();
    Step(10);
    time.SetTimeScale(0);
    float frozenAt = arrow.GetTransform().Position().z;
    // Ten frames are already played, so these 20 bring the unscaled tween to its 30th frame, 0.5
    // s, while the scaled one gets no time at all.
    Step(20);
    EXPECT_EQ(arrow.GetTransform().Position().z, frozenAt);
    EXPECT_TRUE(onGame.IsPlaying());
    EXPECT_FALSE(onReal.IsActive());
    EXPECT_EQ(popup.GetTransform().Position().z, 0.0f);
    time.SetTimeScale(1);
    // Ten of its 30 frames passed before the freeze, so 20 are left; any time leaking in while
    // frozen would shorten this.
    EXPECT_EQ(FramesUntilComplete(onGame), 20);
}

TEST_F(TweenControl, KillCompletesOnlyWhenAsked) {
    for (bool complete : {false, true}) {
        GameObject& node = MakeObject("Node", {0, 0, 10});
        TweenHandle tween = tweens.MoveZ(node, 0, 0.5f);
        Ending ending;
        ending.Watch(tween);
        Step(10);
        // A third of the time has passed here, so this differs from both the start and the end and
        // shows whether a plain kill moves the object.
        float before = node.GetTransform().Position().z;
        tween.Kill(complete);
        EXPECT_FALSE(tween.IsActive());
        EXPECT_EQ(ending.completed, complete ? 1 : 0);
        EXPECT_EQ(ending.killed, 1);
        EXPECT_EQ(node.GetTransform().Position().z, complete ? 0.0f : before);
        // Thirty more frames would carry a live tween past its end, so an unchanged position
        // proves that the killed one no longer writes.
        Step(30);
        EXPECT_EQ(node.GetTransform().Position().z, complete ? 0.0f : before);
        EXPECT_EQ(ending.completed + ending.killed, complete ? 2 : 1);
    }
}

TEST_F(TweenControl, KillByIdReachesOnlyThatId) {
    float weight = 0;
    float other = 0;
    Ending splash;
    splash.Watch(tweens.Value(0, 1, 0.25f, [&](float w) { weight = w; }).SetId("SplashDone"));
    // A second tween under the same id, so that the kill below has to reach more than the first
    // match.
    tweens.Value(0, 1, 0.25f, [&](float w) { weight = w; }).SetId("SplashDone");
    TweenHandle keep = tweens.Value(0, 1, 0.25f, [&](float v) { other = v; }).SetId("Other");
    Step(5);
    EXPECT_EQ(tweens.Kill("SplashDone"), 2);
    EXPECT_EQ(splash.completed, 0);
    EXPECT_EQ(splash.killed, 1);
    EXPECT_EQ(tweens.Kill("SplashDone"), 0);
    EXPECT_TRUE(keep.IsActive());
    // 0.25 s is 15 frames and 5 are played, so 10 remain: the kill of the other id cost this tween
    // nothing.
    EXPECT_EQ(FramesUntilComplete(keep), 10);
    EXPECT_EQ(other, 1.0f);
}

TEST_F(TweenControl, TweenMadeWhileKillingByIdSurvivesThatKill) {
    TweenHandle replacement;
    // The callback adds a tween with the very id being killed. The kill must stop only what
    // existed when it was called; if it also reached the newcomer, the count would exceed 1 and
    // the replacement would be dead.
    tweens.Empty(1).SetId("SplashDone").OnKill([&] { replacement = tweens.Empty(1).SetId("SplashDone"); });
    Step(1);
    EXPECT_EQ(tweens.Kill("SplashDone"), 1);
    EXPECT_TRUE(replacement.IsActive());
    // One more update, because a tween wrongly marked during the kill might be dropped only when
    // the manager next runs.
    Step(1);
    EXPECT_TRUE(replacement.IsPlaying());
}

TEST_F(TweenControl, KillByTargetReachesEveryTweenOnTheObject) {
    GameObject& arrow = MakeObject("Arrow", {0, 0, 10});
    GameObject& other = MakeObject("Other", {0, 0, 10});
    Ending approach;
    approach.Watch(tweens.MoveZ(arrow, 0, 0.5f));
    tweens.Scale(arrow, Vector3::Zero(), 0.5f);
    // A value tween has no object of its own; SetTarget ties it to the arrow, which makes it the
    // third one counted below.
    tweens.Value(0, 1, 0.5f, [](float) {}).SetTarget(arrow);
    TweenHandle elsewhere = tweens.MoveZ(other, 0, 0.5f);
    Step(3);
    EXPECT_EQ(tweens.Kill(arrow), 3);
    EXPECT_EQ(approach.completed, 0);
    EXPECT_EQ(approach.killed, 1);
    EXPECT_TRUE(elsewhere.IsActive());
    EXPECT_EQ(tweens.ActiveCount(), 1);
}

TEST_F(TweenControl, DestroyedTargetStopsTheTweenWithoutCompletion) {
    GameObject& arrow = MakeObject("Arrow", {0, 0, 10});
    GameObject& owner = MakeObject("Owner");
    Ending move;
    Ending value;
    Ending paused;
    TweenHandle moveTween = tweens.MoveZ(arrow, 0, 0.5f);
    move.Watch(moveTween);
    int steps = 0;
    value.Watch(tweens.Value(0, 1, 0.5f, [&](float) { ++steps; }).SetTarget(owner));
    // A paused tween does not advance, so the end of its target has to be noticed apart from the
    // normal stepping.
    paused.Watch(tweens.Scale(arrow, Vector3::Zero(), 0.5f).Pause()); // paused with the level
    Step(5);
    scene.Destroy(arrow);
    scene.Destroy(owner);
    Step(2); // the objects go at the end of the first frame
    EXPECT_FALSE(moveTween.IsActive());
    EXPECT_EQ(move.completed, 0);
    EXPECT_EQ(move.killed, 1);
    EXPECT_EQ(value.completed, 0);
    EXPECT_EQ(value.killed, 1);
    EXPECT_EQ(paused.completed, 0);
    EXPECT_EQ(paused.killed, 1);
    EXPECT_EQ(tweens.ActiveCount(), 0);
    // Five frames before the destroy, plus the one in which it is still pending: Step updates the
    // tweens before it flushes the destroys, so 5 + 1 = 6.
    EXPECT_EQ(steps, 6);
    Step(40);
    EXPECT_EQ(steps, 6);
}

TEST_F(TweenControl, PauseAndPlayDuringThePassOfAnArrow) {
    GameObject& arrow = MakeObject("Arrow", {0, 0, 8});
    TweenHandle pass;
    Ending passEnding;
    // The approach takes 30 frames, and its completion starts the second leg, as a game would
    // chain them. The lambda fills pass and passEnding by reference, so both are declared before
    // it.
    tweens.MoveZ(arrow, 0, 0.5f).SetEase(Ease::Linear).OnComplete([&] {
        // The leg runs on to 8 * -0.25 = -2 in 0.5 * 0.25 = 0.125 s, which is 7.5 frames and so
        // ends in its eighth.
        pass = tweens.MoveZ(arrow, 8 * -0.25f, 0.5f * 0.25f).SetEase(Ease::Linear);
        passEnding.Watch(pass);
    });
    Step(30);
    ASSERT_TRUE(pass.IsActive());
    Step(3);
    pass.Pause();
    float held = arrow.GetTransform().Position().z;
    EXPECT_LT(held, 0.0f);
    Step(20);
    EXPECT_EQ(arrow.GetTransform().Position().z, held);
    EXPECT_FALSE(pass.IsPlaying());
    EXPECT_TRUE(pass.IsActive());
    pass.Play();
    // Three frames before the pause and four after it make 7 / 60, about 0.117 s, just short of
    // 0.125 s. The 20 paused frames must not count.
    Step(4);
    EXPECT_EQ(passEnding.completed, 0);
    Step(1); // 3 + 5 played frames make its 0.125 s
    EXPECT_EQ(passEnding.completed, 1);
    EXPECT_EQ(arrow.GetTransform().Position().z, -2.0f);
}

struct LoopCase {
    LoopType type;
    float atFrame[4]; // values at frames 15, 30, 45, 60 of two 0.5 s loops from 0 to 1
};

TEST_F(TweenControl, LoopsRestartOrGoBackAndForthThenComplete) {
    // Frame 30 is the boundary between the loops. Restart already shows the start of the second
    // loop there, 0, while Yoyo shows its turning point, 1. Only the last loop stays on its end: 1
    // for Restart, 0 for Yoyo, which has run back.
    const LoopCase cases[] = {
        {LoopType::Restart, {0.5f, 0.0f, 0.5f, 1.0f}},
        {LoopType::Yoyo, {0.5f, 1.0f, 0.5f, 0.0f}},
    };
    for (const LoopCase& c : cases) {
        // Outside the range 0 to 1, so a setter that was never called cannot pass for a start
        // value.
        float value = -1;
        int loopEnds = 0;
        Ending ending;
        TweenHandle tween = tweens.Value(0, 1, 0.5f, [&](float v) { value = v; })
                                .SetEase(Ease::Linear)
                                .SetLoops(2, c.type)
                                .OnStepComplete([&] { ++loopEnds; });
        ending.Watch(tween);
        for (int i = 0; i < 4; ++i) {
            Step(15);
            EXPECT_NEAR(value, c.atFrame[i], 1e-5f) << "frame " << (i + 1) * 15;
            EXPECT_EQ(ending.completed, i == 3 ? 1 : 0);
        }
        // The last loop counts as well, so two loops give two calls and not just the one in
        // between.
        EXPECT_EQ(loopEnds, 2);
        EXPECT_EQ(value, c.atFrame[3]);
        EXPECT_FALSE(tween.IsActive());
    }
}

TEST_F(TweenControl, EndlessLoopsNeverCompleteUntilCompletedByHand) {
    float value = 0;
    int calls = 0;
    // With a loop count of -1 the delayed call becomes a repeating timer that fires at the end of
    // each 0.5 s loop.
    TweenHandle check = tweens.DelayedCall(0.5f, [&] { ++calls; }).SetLoops(-1);
    TweenHandle yoyo =
        tweens.Value(0, 1, 0.5f, [&](float v) { value = v; }).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo);
    Ending ending;
    ending.Watch(yoyo);
    // 165 frames are 2.75 s: five whole loops, hence five calls, and half of the sixth. Odd loops
    // of the yoyo run up and even ones back, so it stands halfway from 1 to 0.
    Step(30 * 5 + 15); // in the sixth loop, running back
    EXPECT_EQ(calls, 5);
    EXPECT_NEAR(value, 0.5f, 1e-5f);
    yoyo.Complete(); // finishes the loop being played
    EXPECT_EQ(value, 0.0f);
    EXPECT_EQ(ending.completed, 1);
    EXPECT_EQ(ending.killed, 1);
    // The timer would otherwise go on for ever; the 60 frames that follow would add two more calls
    // if it were still alive.
    check.Kill();
    Step(60);
    EXPECT_EQ(calls, 5);
}

TEST_F(TweenControl, PreparedTweensArePlayedAndRewoundById) {
    GameObject& panel = MakeObject("Panel");
    panel.GetTransform().SetLocalScale(Vector3::Zero());
    // Without auto-kill the tween outlives its completion, so the id still finds it in the second
    // round; the pause keeps it from starting on its own.
    TweenHandle show = tweens.Scale(panel, Vector3::One(), 0.5f).SetId("show").SetAutoKill(false).Pause();
    int shown = 0;
    show.OnComplete([&] { ++shown; });
    Step(10);
    EXPECT_EQ(panel.GetTransform().LocalScale(), Vector3::Zero());

    for (int round = 1; round <= 2; ++round) {
        EXPECT_EQ(tweens.Play("show"), 1);
        // 0.5 s is 30 frames, so after 29 the count is still that of the round before, and the
        // next frame completes it.
        Step(29);
        EXPECT_EQ(shown, round - 1);
        Step(1);
        EXPECT_EQ(shown, round);
        EXPECT_EQ(panel.GetTransform().LocalScale(), Vector3::One());
        EXPECT_TRUE(show.IsActive());
        EXPECT_FALSE(show.IsPlaying());
        tweens.Play("show"); // a completed tween plays again only after a rewind
        Step(5);
        EXPECT_EQ(shown, round);
        // The rewind puts the start scale back and leaves the tween paused, which is why each
        // round has to begin with Play.
        EXPECT_EQ(tweens.Rewind("show"), 1);
        EXPECT_EQ(panel.GetTransform().LocalScale(), Vector3::Zero());
        EXPECT_FALSE(show.IsPlaying());
    }
}

TEST_F(TweenControl, RewindKeepsOrSkipsTheDelay) {
    for (bool includeDelay : {true, false}) {
        float value = -1;
        TweenHandle tween = tweens.Value(0, 1, 0.25f, [&](float v) { value = v; }).SetDelay(0.25f).SetAutoKill(false);
        // Fifteen frames of delay and five of the tween itself, so there is a changed value for
        // the rewind to undo.
        Step(20);
        tween.Rewind(includeDelay);
        EXPECT_EQ(value, 0.0f);
        EXPECT_EQ(tween.Elapsed(), 0.0f);
        tween.Play();
        // Delay and tween are 15 frames each: 30 when the delay is played again, 15 when it is
        // skipped.
        EXPECT_EQ(FramesUntilComplete(tween), includeDelay ? 30 : 15);
        // Auto-kill is off and the setter refers to this round's value, so the tween is removed
        // before that variable goes out of scope.
        tween.Kill();
    }
}

TEST_F(TweenControl, TweenMadeInACompletionStartsAtTheNextUpdate) {
    GameObject& arrow = MakeObject("Arrow", {0, 0, 10});
    std::vector<float> passSteps;
    TweenHandle pass;
    tweens.MoveZ(arrow, 0, 0.5f).SetEase(Ease::Linear).OnComplete([&] {
        pass = tweens.MoveZ(arrow, -2.5f, 0.125f).SetEase(Ease::Linear);
        pass.OnUpdate([&] { passSteps.push_back(arrow.GetTransform().Position().z); });
    });
    Step(30);
    EXPECT_EQ(arrow.GetTransform().Position().z, 0.0f);
    // The pass was made inside the update of frame 30 and must not be stepped by that same update.
    EXPECT_TRUE(passSteps.empty());
    Step(1);
    ASSERT_EQ(passSteps.size(), 1u);
    EXPECT_LT(passSteps[0], 0.0f); // a whole frame's step, not a standing start
    // 0.125 s is 7.5 frames, so the pass ends in its eighth; one is played already, which leaves
    // 7.
    EXPECT_EQ(FramesUntilComplete(pass), 7);
    EXPECT_EQ(arrow.GetTransform().Position().z, -2.5f);
}

TEST_F(TweenControl, TweenMadeDuringAFrameTakesNoTimeFromThatFrame) {
    // The clock moves on before the tween exists, so the current frame's time passed without it.
    // Step cannot show this, because it updates straight after moving the clock.
    BeginFrame();
    float value = -1;
    TweenHandle tween = tweens.Value(0, 1, 0.5f, [&](float v) { value = v; });
    tweens.Update();
    EXPECT_EQ(value, 0.0f); // started: start value applied, no time passed
    EXPECT_EQ(FramesUntilComplete(tween), 30);
}

TEST_F(TweenControl, ZeroLengthTweenCompletesAtItsFirstStep) {
    std::vector<std::string> log;
    // Even with no duration nothing runs inside the call that makes the tween, so callbacks
    // chained after it are in place before it completes. Completion is reported before the kill.
    tweens.Empty(0).OnComplete([&] { log.push_back("complete"); }).OnKill([&] {
        log.push_back("kill");
        // A zero delay made from a callback still waits for the next update; if it ran in this
        // one, such calls could chain without end within a single frame.
        tweens.DelayedCall(0, [&] { log.push_back("later"); });
    });
    EXPECT_TRUE(log.empty());
    Step(1);
    EXPECT_EQ(log, (std::vector<std::string>{"complete", "kill"}));
    Step(1);
    EXPECT_EQ(log, (std::vector<std::string>{"complete", "kill", "later"}));
}

TEST_F(TweenControl, CallbacksMayKillTweensWhileTheyAreStepped) {
    int laterSteps = 0;
    Ending self;
    Ending later;
    TweenHandle laterTween;
    int frame = 0;
    // This tween is made first and is stepped first, so in frame 5 its setter can stop the later
    // one before that one's turn.
    TweenHandle killer = tweens.Value(0, 1, 1, [&](float) {
        if (++frame == 5) {
            laterTween.Kill();
            // The tween kills itself by id from inside its own setter, so the manager must cope
            // with the tween it is stepping coming to an end.
            tweens.Kill("self");
        }
    });
    killer.SetId("self");
    self.Watch(killer);
    laterTween = tweens.Value(0, 1, 1, [&](float) { ++laterSteps; });
    later.Watch(laterTween);
    // Twenty frames are well short of the 60 that a 1 s tween needs, so neither can have completed
    // by itself.
    Step(20);
    EXPECT_EQ(laterSteps, 4); // killed before its step in frame 5
    EXPECT_EQ(later.killed, 1);
    EXPECT_EQ(self.killed, 1);
    EXPECT_EQ(self.completed + later.completed, 0);
    EXPECT_EQ(tweens.ActiveCount(), 0);
}

} // namespace
} // namespace engine::test
