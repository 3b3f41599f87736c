/*
 * Runs whole frames on a host without a window and checks the order of the frame's phases, the
 * effect of the time scale on tweens, and the delivery of pause and quit. The order test starts
 * work for several phases from a single Update() and lets each piece write to a shared journal
 * when it runs.
 */
#include "engine/core/SceneManager.h"
#include "engine/platform/HeadlessHost.h"
#include "engine/routine/RoutineRunner.h"
#include "engine/tween/TweenManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

// Notes each phase of one frame in which everything it started is due.
class PhaseRecorder : public Component {
public:
    std::vector<std::string>* journal = nullptr;
    bool armed = false;

    // The requests are made in an order that differs from the one in which they run, so the
    // journal reflects the phases and not the calls.
    void Update() override {
        if (!armed) return;
        armed = false;
        journal->push_back("update");
        StartRoutine(*this, Waits());
        // A duration of 0 makes the tween due in this same frame.
        Tweens().Value(0, 1, 0, [this](float) { journal->push_back("tween"); });
        // Both the destroy and the scene load are deferred. If the object went at once, the
        // routine and the tween it started could not be relied on to finish the frame.
        Destroy(GetGameObject());
        Scenes().LoadScene("Next");
    }
    void OnDestroy() override { journal->push_back("destroy"); }

private:
    Routine Waits() {
        co_await WaitEndOfFrame();
        journal->push_back("end of frame");
    }
};

TEST(FrameOrderTest, PhasesRunInTheDocumentedOrder) {
    std::vector<std::string> journal;
    HeadlessHost host;
    host.GetEngine().Scenes().Register("Next", [&journal](Scene&) { journal.push_back("scene built"); });
    auto& recorder = host.GetScene().CreateObject("recorder").AddComponent<PhaseRecorder>();
    recorder.journal = &journal;
    // One frame passes unarmed, so the recorded one is an ordinary frame and not the component's
    // first.
    host.Step();
    recorder.armed = true;
    host.Step();
    EXPECT_EQ(journal, (std::vector<std::string>{"update", "tween", "end of frame", "destroy", "scene built"}));
}

TEST(FrameOrderTest, PausedGameTimeFreezesTweensButNotRealTimeOnes) {
    HeadlessHost host;
    float scaled = 0, unscaled = 0;
    Tweens().Value(0, 1, 1, [&scaled](float v) { scaled = v; }).SetEase(Ease::Linear);
    Tweens().Value(0, 1, 1, [&unscaled](float v) { unscaled = v; }).SetEase(Ease::Linear).SetUnscaled();
    // The first 30 frames take the one-second tweens to 0.5, so a frame is 1/60 s. The next 30
    // complete only the unscaled one.
    host.Step(30);
    host.GetEngine().Time().SetTimeScale(0);
    host.Step(30);
    EXPECT_NEAR(scaled, 0.5f, 1e-4f);
    EXPECT_FLOAT_EQ(unscaled, 1.0f);
}

TEST(FrameOrderTest, AppPauseAndQuitReachComponents) {
    struct Listener : Component {
        std::vector<std::string> heard;
        void OnApplicationPause(bool paused) override { heard.push_back(paused ? "pause" : "resume"); }
        void OnApplicationQuit() override { heard.push_back("quit"); }
    };
    HeadlessHost host;
    auto& listener = host.GetScene().CreateObject("listener").AddComponent<Listener>();
    bool quitHeard = false;
    host.GetEngine().AddQuitListener([&quitHeard] { quitHeard = true; });
    host.GetEngine().SetApplicationPaused(true);
    // The repeated pause changes nothing and must not be reported again.
    host.GetEngine().SetApplicationPaused(true);
    host.GetEngine().SetApplicationPaused(false);
    host.GetEngine().Quit();
    EXPECT_TRUE(quitHeard);
    EXPECT_EQ(listener.heard, (std::vector<std::string>{"pause", "resume", "quit"}));
}

} // namespace
} // namespace engine
